/*
 * Turns the rows of the accelerator table into shortcuts of one window that pass their command
 * number to run_. Load takes the key set from the settings, Choose takes it from the caller and
 * stores it; both go through Install, which replaces the whole list. IsAccelerator answers from
 * the table for the active set, not from the shortcuts, so Install has to switch both together.
 */
#include "ui/Accelerators.h"

#include "ui/SettingsKeys.h"
#include "ui/wIni.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QSet>
#include <QShortcut>
#include <QWidget>

namespace
{

QKeyCombination Combination(const char *key)
{
    return QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText)[0];
}

// Both sets are built on the first call and kept, which holds because the table is constant.
const QSet<QKeyCombination> &KeysOf(kiv::KeySet set)
{
    static const auto build = [](kiv::KeySet s) {
        QSet<QKeyCombination> keys;
        for (const kiv::Accelerator &row : kiv::AcceleratorTable())
            if (kiv::UseIn(row, s) != kiv::KeyUse::None)
                keys.insert(Combination(row.key));
        return keys;
    };
    static const QSet<QKeyCombination> classic = build(kiv::KeySet::Classic);
    static const QSet<QKeyCombination> common = build(kiv::KeySet::Common);
    return set == kiv::KeySet::Common ? common : classic;
}

} // namespace

Accelerators::Accelerators(QWidget &window, wIni &ini, std::function<void(int command)> run)
    : QObject(&window), window_(window), ini_(ini), run_(std::move(run))
{
}

void Accelerators::Load()
{
    Install(kiv::KeySetFromSetting(ini_.Get(kiv::Settings::KEYSET)));
}

void Accelerators::Choose(kiv::KeySet set)
{
    Install(set);
    ini_.Set(kiv::Settings::KEYSET, static_cast<int>(set));
}

void Accelerators::Install(kiv::KeySet set)
{
    // The old shortcuts go first: two with the same key in one window would be ambiguous, and Qt
    // then does not emit activated.
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    kiv::SetActiveKeySet(set);
    for (const kiv::Accelerator &row : kiv::AcceleratorTable()) {
        if (kiv::UseIn(row, set) == kiv::KeyUse::None)
            continue;
        auto *shortcut = new QShortcut(QKeySequence(Combination(row.key)), &window_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        const int command = row.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { run_(command); });
        shortcuts_.append(shortcut);
    }
}

bool Accelerators::IsAccelerator(const QKeyEvent *event)
{
    // Digits on the number pad carry KeypadModifier, so Ctrl+1 typed there would otherwise miss
    // its row.
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return KeysOf(kiv::ActiveKeySet()).contains(QKeyCombination(mods, Qt::Key(event->key())));
}
