/*
 * Composes the marked-up description of an audio CD and leaves its layout to TTextPanel; label and
 * link are added only when the CD has them.
 */
#include "intro/about_audio_cd_form.h"

#include "core/gui/marked_up_text.h"
#include "core/text_section.h"
#include "platform/gui/qt_text.h"

namespace velmora
{

TAboutAudioCDForm::TAboutAudioCDForm(QWidget* owner, const TListFonts& fonts)
    : TTextPanel(owner, fonts)
{
}

void TAboutAudioCDForm::show_audio_cd_info(QPoint at, const TaudioCD& audio_cd)
{
    setWindowTitle(to_qstring(audio_cd.title));
    // A borderless panel shows no caption, so the title heads the text.
    std::string text = markup::bold + audio_cd.title + markup::bold;
    if (!audio_cd.label.empty())
        text += markup::line_break + audio_cd.label;
    if (!audio_cd.fourth_text.empty())
    {
        constexpr TTextSection texts{AUDIO_CD_texts_section};
        text += markup::line_break + texts.line(1) + " " + markup::underline + texts.line(2) +
                markup::underline + " " + texts.line(3);
    }
    // fourth_text is the address behind the underlined words; when it is empty, no underlined
    // words were added above.
    lay_out(at, text, audio_cd.fourth_text);
}

} // namespace velmora
