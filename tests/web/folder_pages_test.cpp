// A page that comes with the collection (a site description) or with the program (its help)
// is outside input: shown in the program's own browser it runs no script, reads no file outside
// its folder and goes nowhere by itself, while its own pictures still show and a click on one
// of its links goes through the link rules.

#include "core/base_directory.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "help/help.h"
#include "maps/site_descriptions.h"
#include "support/recorded_web_pages.h"
#include "support/test_support.h"
#include "web/engine/web_browser_form.h"
#include "writers/demo_collection.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

std::string png_picture(QColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The page: links a user may click, pictures of its own folder (one named in another letter
// case, one with a '%' in its name) and pictures outside it, asked for by file address, by
// climbing out and through a link out of the folder, and every way to leave by itself.
const char* const planted_page = R"(<html><head><title>Planted</title>
<meta http-equiv="refresh" content="0;url=http://127.0.0.1:{PORT}/refresh">
</head><body>
<p><a id="out" href="http://127.0.0.1:{PORT}/clicked">out</a>
<a id="refused" href="ftp://example.org/file">ftp</a></p>
<p id="ran">no</p>
<img id="own" src="pictures/own.png"><img id="percent" src="%2541.png">
<img id="outside_file" src="file://{DIR}/secret.png">
<img id="beside_file" src="file://{FOLDER}/../secret.png">
<img id="climb" src="../secret.png"><img id="climb_encoded" src="..%2Fsecret.png">
<img id="climb_twice" src="..%2F..%2Fsecret.png"><img id="climb_back" src="..%5Csecret.png">
<img id="through_link" src="link/secret.png">
<form id="form" action="http://127.0.0.1:{PORT}/form"><input name="q" value="x"></form>
<script>
document.getElementById('ran').textContent = 'yes';
document.title = 'script ran';
const request = new XMLHttpRequest();
request.onload = () => {
  document.title = request.responseText;
  location = 'http://127.0.0.1:{PORT}/location?' + request.responseText;
};
request.open('GET', 'file://{DIR}/secret.txt');
request.send();
setTimeout(() => document.getElementById('form').submit(), 10);
</script>
</body></html>
)";

const char* const pictures_outside[] = {"outside_file",  "beside_file", "climb",
                                        "climb_encoded", "climb_twice", "climb_back",
                                        "through_link"};

struct TFolderPageCase
{
    const char* name;
    const char* folder;    // below the test's folder
    const char* page_file; // in the folder
    std::function<void()> open;
};

class FolderPages : public testing::TestWithParam<TFolderPageCase>
{
  protected:
    FolderPages()
        : saved_base_(GLB_base_directory()), saved_working_(GLB_working_directory_at_start()),
          saved_program_(GLB_program_directory())
    {
        demo::TDemoOptions options;
        options.families = 1;
        demo::generate_demo_collection(options, dir_.file("disc"));
        GLB_set_base_directory(dir_.file("disc") + "/");
        GLB_media_resolver().forget();
        GLB_set_start_directories(dir_.file("program") + "/", dir_.file("program") + "/");
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { ++connections_; });
    }
    ~FolderPages() override
    {
        GLB_set_base_directory(saved_base_);
        GLB_media_resolver().forget();
        GLB_set_start_directories(saved_working_, saved_program_);
    }

    // The page and its pictures in the folder; the secrets beside the folder and beside the
    // collection or program, and a link from the folder to the secrets.
    void plant(const TFolderPageCase& page)
    {
        const std::string folder = dir_.file(page.folder);
        std::string text = planted_page;
        replace_all(text, "{PORT}", std::to_string(server_.serverPort()));
        replace_all(text, "{DIR}", dir_.path().string());
        replace_all(text, "{FOLDER}", folder);
        dir_.write(std::string(page.folder) + "/" + page.page_file, text);
        dir_.write(std::string(page.folder) + "/Pictures/Own.PNG", png_picture(Qt::green));
        dir_.write(std::string(page.folder) + "/%41.png", png_picture(Qt::blue));
        const std::string secret_picture = png_picture(Qt::red);
        dir_.write("secret.png", secret_picture);
        dir_.write("secret.txt", "SECRET");
        dir_.write(std::filesystem::path(page.folder).parent_path().string() + "/secret.png",
                   secret_picture);
        std::filesystem::create_directory_symlink(dir_.path(), folder + "/link");
    }

    // A script of the test (not of the page) run on the page; its result as JSON.
    QJsonValue evaluate(QWebEngineView& view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                   [&](const QVariant& value)
                                   {
                                       result = value;
                                       done = true;
                                   });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << script.toStdString();
        return QJsonValue::fromVariant(result);
    }

    void click(QWebEngineView& view, const char* id)
    {
        const QJsonArray centre =
            evaluate(view, QStringLiteral("(() => { const r = document.getElementById('%1')"
                                          ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                          " r.top + r.height / 2]; })()")
                               .arg(QLatin1String(id)))
                .toArray();
        ASSERT_EQ(centre.size(), 2);
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        const QPoint point(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
        QTest::mouseMove(target, point);
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
    }

    TempDir dir_;
    ScriptedMessages messages_;
    QTcpServer server_;
    int connections_ = 0;

  private:
    std::string saved_base_;
    std::string saved_working_;
    std::string saved_program_;
};

TEST_P(FolderPages, RunNoScriptReadNothingOutsideAndGoNowhereByThemselves)
{
    plant(GetParam());
    RecordedWebPages pages(true);
    GetParam().open();
    auto* window = static_cast<TWebBrowserForm*>(pages.browsers.browser_window());
    ASSERT_NE(window, nullptr);
    QWebEngineView& view = *window->WebBrowser;
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    const std::string shown = view.url().toString().toStdString();

    // Nothing leaves by itself: no meta refresh, no script's location or form.
    EXPECT_FALSE(QTest::qWaitFor([&] { return connections_ > 0; }, 3000));
    EXPECT_EQ(view.url().toString().toStdString(), shown);
    EXPECT_EQ(view.title().toStdString(), "Planted");
    EXPECT_EQ(evaluate(view, QStringLiteral("document.getElementById('ran').textContent"))
                  .toString()
                  .toStdString(),
              "no");

    const QJsonObject widths =
        evaluate(view, QStringLiteral("Object.fromEntries(Array.from(document.images,"
                                      " i => [i.id, i.naturalWidth]))"))
            .toObject();
    EXPECT_EQ(widths.value(QStringLiteral("own")).toInt(), 4) << "its own picture shows";
    EXPECT_EQ(widths.value(QStringLiteral("percent")).toInt(), 4) << "its '%' picture shows";
    for (const char* id : pictures_outside)
        EXPECT_EQ(widths.value(QLatin1String(id)).toInt(-1), 0) << id << " was read";

    // A user's click goes through the link rules: refused, or opened as every link is.
    click(view, "refused");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.shown().empty(); }, 10000));
    EXPECT_EQ(messages_.shown()[0].text,
              "The link \"ftp://example.org/file\" is not opened: only web pages (http, https), "
              "mail addresses (mailto) and files that are no programs are opened.");
    EXPECT_EQ(connections_, 0);
    const std::string clicked =
        "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/clicked";
    click(view, "out");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->address() == clicked; }, 10000))
        << window->address();
    EXPECT_TRUE(QTest::qWaitFor([&] { return connections_ > 0; }, 10000));
    EXPECT_TRUE(pages.desktop_opened.empty());
}

INSTANTIATE_TEST_SUITE_P(
    OfTheCollectionAndTheProgram, FolderPages,
    testing::Values(TFolderPageCase{"SiteDescription", "disc/localities", "Planted.htm",
                                    []
                                    {
                                        Tlocality locality;
                                        locality.site_description = "planted.htm";
                                        show_site_description(nullptr, locality);
                                    }},
                    TFolderPageCase{"Help", "program/help", "index.html",
                                    [] { GLB_help_contents(); }}),
    [](const testing::TestParamInfo<TFolderPageCase>& param) { return param.param.name; });

} // namespace
} // namespace velmora::test
