#pragma once
// What the player tests share: the texts the players and the disc checker read, scripted message
// boxes, a media device service of their own and a temporary folder for the sound files and CD
// images they write.

#include "core/textfile.h"
#include "platform/media_devices.h"
#include "sound/players.h"
#include "support/test_support.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace velmora::test
{

inline constexpr const char* players_caption = "Calls of the Veradine Hills";

inline const char* players_text_file = "$[AUDIO CD PLAYER]\n"
                                       "Please insert the CD\n"
                                       "Play it anyway?\n"
                                       "There is no disc in the CD drive.\n"
                                       "This is not an audio CD.\n"
                                       "Player text 4\n"
                                       "Player text 5\n"
                                       "Player text 6\n"
                                       "Player text 7\n"
                                       "Player text 8\n"
                                       "Player text 9\n"
                                       "$[AUDIO_CD_2]\n"
                                       "No disc in the drive\n"
                                       "In the drive:\n"
                                       "an unknown disc\n"
                                       "$[TELL ABOUT COPYING TO HD]\n"
                                       "Playing from the CD-ROM and an audio CD \n"
                                       "at once needs two drives. \n"
                                       "Copy the disc to the hard disk.\n";

class PlayersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GLB_set_textfile(&texts);
        GLB_set_message_caption(players_caption);
    }
    void TearDown() override
    {
        GLB_set_message_caption("");
        GLB_set_textfile(nullptr);
    }

    // Waits (at most two seconds) until the condition holds.
    static bool eventually(const std::function<bool()>& condition)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The position, once it has moved past the given one.
    static int position_past(TMCIDevicePlayer& player, int ms)
    {
        int position = -1;
        eventually([&] { return player.GetPosition(position) && position > ms; });
        return position;
    }

    const Ttextfile_handler texts = Ttextfile_handler::from_text(players_text_file);
    ScriptedMessages messages;
    TMediaDevices devices;
    TempDir dir;
};

} // namespace velmora::test
