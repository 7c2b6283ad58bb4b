/*
 * Looks captions up by number in one section of the text file and passes them to Qt as accessible
 * names, while descriptions come ready-made from the caller.
 */
#include "core/gui/accessible_names.h"

#include "core/textfile.h"
#include "platform/gui/qt_text.h"

#include <QAccessible>
#include <QWidget>

namespace velmora
{

QString GLB_accessible_text(int line)
{
    return to_qstring(GLB_textfile().get_line(GLB_accessibility_section, line));
}

void GLB_set_accessible_name(QWidget& control, int line)
{
    control.setAccessibleName(GLB_accessible_text(line));
}

void GLB_tell_accessible_description(QWidget& control, const QString& description)
{
    control.setAccessibleDescription(description);
    // The description is stored either way; the event is only needed while an accessibility client
    // is active.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(&control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace velmora
