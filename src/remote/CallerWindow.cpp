/*
 * Switches back to the calling program, trying its own ids first and its process ancestors after
 * that. NoteActiveWindow has to run before SwitchBack, which uses up the noted window.
 */
#include "remote/CallerWindow.h"

#include "remote/ProcessAncestry.h"
#include "remote/SwitchList.h"

#include <algorithm>
#include <utility>

namespace kiv
{

void CallerWindow::NoteActiveWindow()
{
    activeAtShow_ = SwitchList().ActiveWindow();
}

int CallerWindow::SwitchBack(uint32_t caller, uint32_t alternate)
{
    // The noted window belongs to this remote edit only, like the caller ids.
    const unsigned long noted = std::exchange(activeAtShow_, 0);
    const int index = SwitchToProgramByPid(caller, alternate);
    // A switch made or an error ends here; without a caller id there is no ancestry to search.
    if (index != -1 || caller == 0)
        return index;
    SwitchList list;
    const auto entries = list.Entries();
    if (!entries)
        return -2;
    std::vector<uint32_t> family = ProcessAncestors(caller);
    // The caller goes in front, so the search below tries it before its ancestors.
    family.insert(family.begin(), caller);
    const auto isFamily = [&](uint32_t pid) {
        return pid != 0 && std::find(family.begin(), family.end(), pid) != family.end();
    };
    const auto activate = [&](size_t i) {
        list.Activate((*entries)[i].window);
        return static_cast<int>(i);
    };
    for (size_t i = 0; i < entries->size(); ++i) {
        if (noted != 0 && (*entries)[i].window == noted && isFamily((*entries)[i].pid))
            return activate(i);
    }
    // Family order decides, not list order: with family 50, 40, 30 and windows listed for 30 and
    // then 40, the one of 40 is activated.
    for (const uint32_t ancestor : family) {
        for (size_t i = 0; i < entries->size(); ++i) {
            if ((*entries)[i].pid == ancestor)
                return activate(i);
        }
    }
    return -1;
}

} // namespace kiv
