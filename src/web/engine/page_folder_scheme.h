#pragma once
// The answers to the program's addresses of the folders of pages (page_folders.h), on the web
// engine.

#include "web/page_folders.h"

#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <string>

class QWebEngineUrlRequestJob;

namespace velmora
{

// Makes the program's scheme known to the engine; before the engine's first profile is made.
void WEB_register_page_scheme();

// Answers the program's addresses with the files of the folders it was told of. Only the
// program itself and the folder's own pages get them: a web page asks for none of them.
class TPageFolderSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The folder under its name; one told of before under that name is replaced.
    void set_folder(const TPageFolder& folder);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    std::map<std::string, TPageFolder> folders_;
};

// The program's one handler, installed on the engine's profile when first asked for and freed
// with the application object.
TPageFolderSchemeHandler& WEB_page_folder_handler();

} // namespace velmora
