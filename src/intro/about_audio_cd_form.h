#pragma once
// The panel that describes an audio CD when its name in the species list is clicked: the CD's
// title and label and, when the CD has a web page, a link to it.

#include "data/records.h"
#include "intro/text_panel.h"

namespace velmora
{

// 1-3: the text around the link to the CD's web page (2 is the link).
inline constexpr const char* AUDIO_CD_texts_section = "AUDIO_CD_3";

class TAboutAudioCDForm final : public TTextPanel
{
  public:
    explicit TAboutAudioCDForm(QWidget* owner, const TListFonts& fonts = GLB_list_fonts());

    // Lays the panel out at the point (the owner's client coordinates); the caller shows it.
    void show_audio_cd_info(QPoint at, const TaudioCD& audio_cd);
};

} // namespace velmora
