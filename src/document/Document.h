#pragma once
// One open text: a window inside the main window's desktop holding one edit control.
#include "document/SashRecord.h"
#include "platform/AtomicFile.h"
#include "platform/LineEnds.h"
#include "platform/TextFile.h"

#include <QMdiSubWindow>
#include <QStringList>

class Workspace;
class MleWindow;
class UnsavedMark;
class RecoveryKeeper;
namespace kiv
{
struct RecordOrigin;
}

class Document final : public QMdiSubWindow
{
    Q_OBJECT
  public:
    // A new, empty, untitled document ("Untitled #n").
    static Document *CreateUntitled(Workspace *workspace, bool horizontalScrollBar);
    // A document for the file. When the file cannot be read the error has been shown, FileName()
    // is empty, and the caller destroys the document.
    static Document *Open(Workspace *workspace, const QString &path, bool readOnly, bool horizontalScrollBar);
    ~Document() override;

    int InsertFile(const QString &path);
    // Puts recovered text in place of the document's as an unsaved change, to be saved in the
    // given encoding, line ends and byte-order mark; the file is not touched.
    void TakeRecoveredText(const QString &text, const kiv::RecordOrigin &format);
    // May the document be closed? Asks to save a changed document.
    bool Close();
    int Save();
    int SaveAs();
    int SaveIfModified();
    // Writes the selection (the caller has selected everything when nothing was) to another file,
    // appended with an optional separator or replacing it.
    int WriteToFile();

    MleWindow *Mle() const { return mle_; }
    QStringList &Fields() { return fields_; }
    const QString &FileName() const { return fileName_; }
    // The name the document goes by; its title bar adds a mark while it has unsaved changes.
    QString Caption() const;
    bool IsUntitled() const { return untitled_; }
    bool IsReadOnlyView() const { return readOnlyView_; }
    bool IsDirty() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }
    bool ApplyMark() const { return applyMark_; }
    void SetApplyMark(bool mark) { applyMark_ = mark; }
    kiv::Encoding FileEncoding() const { return encoding_; }
    // How many characters a save reads out of the control at a time; small in tests, to put
    // piece boundaries where they matter.
    static constexpr int kSavePieceChars = 256 * 1024;
    static void SetSavePieceChars(int chars);
    // The frame before and after its last change, for the border adjustment.
    SashRecord &Sash() { return sash_; }

  protected:
    void closeEvent(QCloseEvent *event) override;
    // Frame changes and the posted sash events go to the desktop's layout.
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;

  private:
    Document(Workspace *workspace, bool horizontalScrollBar);
    void ApplyEditorDefaults();
    // Text coming in did not fit into the memory: says so, and drops a file that came in part.
    void TooLarge();
    void PlaceAndShow(bool untitled);
    std::string EncodedText(const QString &text);
    int WriteEmptySelection();
    // Writes the text to the document's file; the answer as Save's.
    int Write(bool followLink);
    // Writes the text to the temporary file piece by piece; see Write.
    int StreamText(const kiv::ByteStream &out, kiv::Encoding &used, uint64_t &size, uint64_t &digest,
                   bool &mixed, bool &crlf) const;
    // Starts keeping the recovery record of a text that is the origin's bytes.
    void KeepRecovery(kiv::RecordOrigin origin);

    Workspace *workspace_;
    MleWindow *mle_;
    UnsavedMark *mark_;
    QStringList fields_;
    bool dirty_ = false;
    bool readOnlyView_ = false;
    bool untitled_ = false;
    bool applyMark_ = false;
    QString fileName_;
    kiv::Encoding encoding_ = kiv::Encoding::Utf8;
    kiv::LineEnd lineEnd_ = kiv::LineEnd::Lf;
    bool byteOrderMark_ = false;
    kiv::LineEnds lineEnds_;     // each line's own end, in a file that mixes them
    kiv::FileIdentity identity_; // what the file's path led to when it was opened or last saved
    SashRecord sash_;
    RecoveryKeeper *recovery_ = nullptr;
};
