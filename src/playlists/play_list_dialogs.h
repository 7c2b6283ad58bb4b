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
};

// The desktop's file dialogs for files with the extension "pl".
class TQtPlayListDialogs final : public TPlayListDialogs
{
  public:
    explicit TQtPlayListDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> open_file(const std::string& title,
                                         const std::string& folder) override;
    std::optional<std::string> save_file(const std::string& title, const std::string& folder,
                                         const std::string& file_name) override;

  private:
    QWidget* parent_;
};

} // namespace velmora
