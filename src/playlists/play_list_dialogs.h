#pragma once
// The open and save dialogs of the play list window, behind an interface so tests can answer
// them. Paths are the file system's bytes.

#include <optional>
#include <string>

class QWidget;

namespace velmora
{

class TPlayListDialogs
{
  public:
    virtual ~TPlayListDialogs() = default;
    // An existing file, or none when the user cancelled.
    virtual std::optional<std::string> open_file(const std::string& title,
                                                 const std::string& folder) = 0;
    // The file to write (the user agreed to replace one that exists), or none.
    virtual std::optional<std::string> save_file(const std::string& title,
                                                 const std::string& folder,
                                                 const std::string& file_name) = 0;
    // The same for the play lists other players read (XSPF or M3U8, by the name's extension).
    virtual std::optional<std::string> open_exchange_file(const std::string& title,
                                                          const std::string& folder)
    {
        return open_file(title, folder);
    }
    virtual std::optional<std::string> save_exchange_file(const std::string& title,
                                                          const std::string& folder)
    {
        return save_file(title, folder, {});
    }
};

// The desktop's file dialogs for files with the extension "pl", and for XSPF and M3U8 files.
class TQtPlayListDialogs final : public TPlayListDialogs
{
  public:
    explicit TQtPlayListDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> open_file(const std::string& title,
                                         const std::string& folder) override;
    std::optional<std::string> save_file(const std::string& title, const std::string& folder,
                                         const std::string& file_name) override;
    std::optional<std::string> open_exchange_file(const std::string& title,
                                                  const std::string& folder) override;
    std::optional<std::string> save_exchange_file(const std::string& title,
                                                  const std::string& folder) override;

  private:
    QWidget* parent_;
};

} // namespace velmora
