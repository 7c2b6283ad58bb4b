#pragma once
// A demo collection generated into a temporary folder and loaded with the real loaders, with the
// program's English text file, the edition of the collection and a settings file of its own;
// the globals are put back afterwards.

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "support/english_texts.h"
#include "support/test_support.h"
#include "writers/demo_collection.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora::test
{

// The globals that loading reads, set for one collection folder and restored afterwards.
class TLoadingEnvironment
{
  public:
    TLoadingEnvironment(const TempDir& dir, int code)
        : saved_edition_(GLB_edition()), saved_working_(GLB_working_directory_at_start()),
          saved_program_(GLB_program_directory()), saved_settings_(GLB_settings_file())
    {
        TEdition edition;
        EXPECT_TRUE(edition_from_code(code, edition)) << code;
        GLB_set_edition(edition);
        GLB_set_start_directories(dir.path().string(), dir.path().string());
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
    }
    ~TLoadingEnvironment()
    {
        GLB_set_edition(saved_edition_);
        GLB_set_start_directories(saved_working_, saved_program_);
        GLB_set_settings_file(saved_settings_, false);
    }
    TLoadingEnvironment(const TLoadingEnvironment&) = delete;
    TLoadingEnvironment& operator=(const TLoadingEnvironment&) = delete;

  private:
    TEdition saved_edition_;
    std::string saved_working_;
    std::string saved_program_;
    std::string saved_settings_;
};

// The demo collection, loaded, with the program's texts, while it lives.
class TDemoEnvironment
{
  public:
    explicit TDemoEnvironment(const demo::TDemoOptions& options)
        : texts_(english_texts()),
          written_(demo::generate_demo_collection(options, dir_.path().string())),
          loading_(dir_, written_.code)
    {
        GLB_set_textfile(&texts_);
        load_collection_into(data_);
    }
    ~TDemoEnvironment() { GLB_set_textfile(nullptr); }
    TDemoEnvironment(const TDemoEnvironment&) = delete;
    TDemoEnvironment& operator=(const TDemoEnvironment&) = delete;

    Tdata& data() { return data_; }
    const demo::TDemoCollection& written() const { return written_; }
    const TempDir& dir() const { return dir_; }
    ScriptedMessages& messages() { return messages_; }
    const Ttextfile_handler& texts() const { return texts_; }

  private:
    ScriptedMessages messages_;
    TempDir dir_;
    Ttextfile_handler texts_;
    demo::TDemoCollection written_;
    TLoadingEnvironment loading_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
};

} // namespace velmora::test
