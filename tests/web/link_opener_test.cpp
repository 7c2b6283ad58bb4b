// Which addresses of the collection's links are handed to the desktop's opener, in what form,
// and the messages of the refused ones.

#include "support/case_names.h"
#include "support/recorded_opener.h"
#include "web/link_opener.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

struct LinkCase
{
    const char* name;
    std::string link;
    TLinkKind kind;
    std::string address; // what the opener gets; empty when refused
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkTargetTest : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkTargetTest, OpensOnlyWebMailAndFileAddresses)
{
    const LinkCase& c = GetParam();
    const TLinkTarget target = link_target(c.link);
    EXPECT_EQ(target.kind, c.kind) << c.link;
    EXPECT_EQ(target.address, c.address) << c.link;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTargetTest,
    testing::Values(
        LinkCase{"https_page", "https://www.example.org/people/a.htm", TLinkKind::web,
                 "https://www.example.org/people/a.htm"},
        LinkCase{"http_in_capitals", "HTTP://Example.org", TLinkKind::web, "HTTP://Example.org"},
        LinkCase{"spaces_around_are_dropped", "  https://example.org/  ", TLinkKind::web,
                 "https://example.org/"},
        LinkCase{"www_without_scheme", "www.example.org/x", TLinkKind::web,
                 "http://www.example.org/x"},
        LinkCase{"mailto", "mailto:ann@example.org", TLinkKind::mail, "mailto:ann@example.org"},
        LinkCase{"bare_mail_address", "ann.lens@example.org", TLinkKind::mail,
                 "mailto:ann.lens@example.org"},
        LinkCase{"windows_1252_letters_as_utf8", "https://example.org/J\xF6rg", TLinkKind::web,
                 "https://example.org/J\xC3\xB6rg"},
        LinkCase{"file_address", "file:///tmp/velmora-no-such-page.htm", TLinkKind::file,
                 "file:///tmp/velmora-no-such-page.htm"},
        LinkCase{"javascript", "javascript:alert(1)", TLinkKind::refused, ""},
        LinkCase{"javascript_in_capitals", " JavaScript:alert(1)", TLinkKind::refused, ""},
        LinkCase{"data_scheme", "data:text/html,<script>x</script>", TLinkKind::refused, ""},
        LinkCase{"other_scheme", "ftp://example.org/file", TLinkKind::refused, ""},
        LinkCase{"program_path", "/usr/bin/xterm", TLinkKind::refused, ""},
        LinkCase{"windows_program_path", "C:\\Windows\\system32\\cmd.exe", TLinkKind::refused, ""},
        LinkCase{"relative_name", "setup.exe", TLinkKind::refused, ""},
        LinkCase{"option_like", "--help", TLinkKind::refused, ""},
        LinkCase{"http_without_host", "http:/etc/passwd", TLinkKind::refused, ""},
        LinkCase{"mailto_without_address", "mailto:", TLinkKind::refused, ""},
        LinkCase{"two_at_signs", "a@b@example.org", TLinkKind::refused, ""},
        LinkCase{"control_character", "https://example.org/\nrm", TLinkKind::refused, ""},
        LinkCase{"empty", "", TLinkKind::refused, ""},
        LinkCase{"desktop_launcher", "file:///tmp/velmora-start.desktop", TLinkKind::refused, ""}),
    CaseNameFrom<&LinkCase::name>{});

TEST(LinkTarget, RefusesAFileAddressOfAProgram)
{
    TempDir dir;
    const std::string script = dir.write("run.sh", "#!/bin/sh\n");
    const std::string page = dir.write("page.htm", "<p>page</p>");
    EXPECT_EQ(link_target("file://" + page).kind, TLinkKind::file);
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(link_target("file://" + script).kind, TLinkKind::refused);
}

TEST(OpenLink, HandsTheAddressToTheOpenerAsItIsMeant)
{
    ScriptedMessages messages;
    RecordedOpener opener;
    EXPECT_TRUE(open_link("www.example.org"));
    EXPECT_EQ(opener.opened(), "http://www.example.org\n");
    EXPECT_TRUE(open_link("ann@example.org"));
    EXPECT_EQ(opener.opened(2), "http://www.example.org\nmailto:ann@example.org\n");
    EXPECT_TRUE(messages.shown().empty());
}

TEST(OpenLink, ARefusedLinkIsExplainedAndNotOpened)
{
    ScriptedMessages messages;
    RecordedOpener opener;
    EXPECT_FALSE(open_link("javascript:alert(1)"));
    EXPECT_EQ(opener.opened_after_a_while(), "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "The link \"javascript:alert(1)\" is not opened: only web pages (http, https), mail "
              "addresses (mailto) and files that are no programs are opened.");
    EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_exclamation);
}

} // namespace
} // namespace velmora::test
