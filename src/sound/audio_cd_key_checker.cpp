// The audio-CD helpers around the players: the check that the disc in the drive is the expected
// one, the status-bar text naming the disc, and the hint about copying the disc.

#include "core/text_section.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "platform/media_devices.h"
#include "platform/messages.h"
#include "sound/players.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace velmora
{

namespace
{
constexpr TTextSection disc_status_texts{PLY_audio_cd_2_section};

// The collection's CD with this signature, first in the collection's order, or none.
const TaudioCD* audio_cd_with_signature(const Tdata& collection, const std::string& signature)
{
    for (const auto& cd : collection.audio_cds())
        if (cd->disc_signature == signature)
            return cd.get();
    return nullptr;
}

// Keeps a call from running inside another: the disc timer fires while a box of an earlier call
// may still be open.
class BusyGuard
{
  public:
    explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyGuard() { busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    bool& busy_;
};
} // namespace

Taudio_CD_key_checker::Taudio_CD_key_checker()
{
    std::vector<std::string> lines(texts_.size());
    GLB_textfile().get_lines(PLY_audio_cd_player_section, lines);
    std::copy(lines.begin(), lines.end(), texts_.begin());
    PLY_set_cd_media_messages(texts_[2], texts_[3]);
}

bool Taudio_CD_key_checker::ConfirmDisc(const std::string& title, const std::string& expected,
                                        const std::string& actual)
{
    if (actual == expected)
    {
        accepted_ = false;
        return true;
    }
    if (accepted_ && actual == accepted_actual_ && expected == accepted_expected_)
        return true;
    const std::string question = texts_[0] + " \"" + title + "\". " + texts_[1];
    if (GLB_message(question, mb::ok_cancel | mb::default_button_2) != mb::id_ok)
    {
        accepted_ = false;
        return false;
    }
    accepted_actual_ = actual;
    accepted_expected_ = expected;
    accepted_ = true;
    return true;
}

void DescribeDiscInDrive(const Tdata& collection, int cd_device_number, std::string& text,
                         TMediaDevices* devices)
{
    static bool busy = false;
    if (busy || cd_device_number == 0)
        return;
    BusyGuard guard(busy);

    // The drive is held open by one player at a time: borrow the one that has it.
    TAudioCDTrackPlayer* player = GLB_current_cd_track_player();
    std::unique_ptr<TAudioCDTrackPlayer> own_player;
    if (!player)
    {
        own_player = std::make_unique<TAudioCDTrackPlayer>(devices);
        if (!own_player->OpenDrive(cd_device_number, true))
            return;
        player = own_player.get();
    }
    std::uint32_t present = 0;
    if (!player->QueryStatus(0, mci::status_media_present, present, true))
        return;
    if (present == 0)
    {
        text = disc_status_texts.line(1);
        return;
    }
    std::string signature;
    if (!player->ReadDiscSignature(signature, true))
        return;
    const TaudioCD* cd = audio_cd_with_signature(collection, signature);
    text = disc_status_texts.line(2) + " " + (cd ? cd->title : disc_status_texts.line(3));
}

void TellAboutCopyingToHardDisk()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    GLB_message(GLB_textfile().get_text(PLY_tell_about_copying_section), mb::ok);
}

} // namespace velmora
