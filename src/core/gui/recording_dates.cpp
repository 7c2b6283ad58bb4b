/*
 * Turns the whole numbers stored for a recording's time and date into display text by padding them
 * to a fixed digit count and cutting them by position; the locale supplies the character between
 * hours and minutes.
 */
#include "core/gui/recording_dates.h"

#include "core/utilities.h"
#include "platform/gui/qt_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora
{

namespace
{

constexpr char default_time_separator = ':';

bool is_format_letter(QChar c)
{
    return c.isLetter() || c == QLatin1Char('\'');
}

} // namespace

char GLB_time_separator()
{
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    const qsizetype hours = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hours < 0)
        return default_time_separator;
    // The scan starts at the hours, so a space after a leading AM/PM mark is not taken. "HH.mm"
    // gives '.'.
    for (qsizetype i = hours; i < format.size(); ++i)
    {
        if (is_format_letter(format[i]))
            continue;
        const std::string separator = from_qstring(QString(format[i]));
        // A '?' that the format itself does not contain counts as a failed conversion, and the
        // default is used.
        if (separator.size() == 1 && (separator[0] != '?' || format[i] == QLatin1Char('?')))
            return separator[0];
        break;
    }
    return default_time_separator;
}

std::string recording_time_text(int hhmm, char separator)
{
    if (hhmm < 0)
        return {};
    std::string text = GLB_zero_padded_number(hhmm, 4);
    text.insert(2, 1, separator);
    return text + "h";
}

std::string recording_date_text(int ddmmyy)
{
    if (ddmmyy < 0)
        return {};
    const std::string digits = GLB_zero_padded_number(ddmmyy, 6);
    const std::string year = digits.substr(4);
    // 311239 becomes "31-12-2039", while 10140 becomes "01-01-1940".
    const char* century = year[0] >= '0' && year[0] <= '3' ? "20" : "19";
    return digits.substr(0, 2) + "-" + digits.substr(2, 2) + "-" + century + year;
}

} // namespace velmora
