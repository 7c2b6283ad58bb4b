/*
 * Serves the files of known folders to the web engine under the program's own URL scheme. Folders
 * are kept in a map by name, and a request finds its folder by the address's host and its file by
 * the path. The scheme has to be registered before the engine's first profile exists, because the
 * handler is installed on the default profile later, on first use.
 */
#include "web/engine/page_folder_scheme.h"

#include "platform/gui/qt_text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace velmora
{

void WEB_register_page_scheme()
{
    const QByteArray name(WEB_page_scheme);
    // An unknown name yields a default scheme whose name is empty, so equality means an earlier
    // call has already registered it.
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    // With a host each folder is an origin of its own, and a page's relative addresses stay in
    // its folder.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void TPageFolderSchemeHandler::set_folder(const TPageFolder& folder)
{
    folders_[folder.name] = folder;
}

void TPageFolderSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl address = job->requestUrl();
    const auto folder = folders_.find(address.host().toStdString());
    if (folder == folders_.end())
    {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QUrl initiator = job->initiator();
    // The initiator is empty when no page caused the request, as when the program itself loads an
    // address. Otherwise scheme and host must both match, so a page of one folder gets nothing
    // from another.
    if (!initiator.isEmpty() &&
        (initiator.scheme() != address.scheme() || initiator.host() != address.host()))
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The path is decoded once: "%2541" names the file "%41", and a decoded ".." is refused.
    const QString path = address.path(QUrl::FullyDecoded);
    // mid(1) drops the leading slash: "/img/a.png" is looked up as "img/a.png".
    const std::string file =
        WEB_file_in_page_folder(folder->second, path_from_qstring(path.mid(1)));
    QFile content(path_to_qstring(file));
    if (file.empty() || !content.open(QIODevice::ReadOnly))
    {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The engine reads the buffer after this function has returned, so the job owns it.
    auto* reply = new QBuffer(job);
    reply->setData(content.readAll());
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(content.fileName(), QMimeDatabase::MatchExtension);
    job->reply(type.name().toUtf8(), reply);
}

TPageFolderSchemeHandler& WEB_page_folder_handler()
{
    // The application object deletes the handler, which resets this pointer to null instead of
    // leaving it dangling.
    static QPointer<TPageFolderSchemeHandler> handler;
    if (!handler)
    {
        handler = new TPageFolderSchemeHandler(QCoreApplication::instance());
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(WEB_page_scheme, handler);
    }
    return *handler;
}

} // namespace velmora
