#pragma once
// The user's home in a temporary folder, for tests of what goes into the documents folder.

#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora::test
{

// HOME (and with it the documents folder) in a temporary folder while it lives.
class TemporaryHome
{
  public:
    TemporaryHome()
    {
        if (const char* home = std::getenv("HOME"))
            saved_home_ = home;
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            saved_config_ = config;
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            saved_data_ = data;
        setenv("HOME", dir_.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        std::filesystem::create_directories(dir_.path() / "Documents");
    }
    ~TemporaryHome()
    {
        restore("HOME", saved_home_);
        restore("XDG_CONFIG_HOME", saved_config_);
        restore("XDG_DATA_HOME", saved_data_);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    std::filesystem::path documents() const { return dir_.path() / "Documents"; }

  private:
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    TempDir dir_;
    std::optional<std::string> saved_home_;
    std::optional<std::string> saved_config_;
    std::optional<std::string> saved_data_;
};

} // namespace velmora::test
