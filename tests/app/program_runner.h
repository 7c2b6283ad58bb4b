#pragma once
// Runs the real program in a folder of its own (a copy of the binary with its text file, so its
// settings file is private to the test), driven by --messages / --answers.

#include "support/test_support.h"

#include <QProcess>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test
{

struct LoggedBox
{
    std::string caption;
    std::string text;
    std::string buttons;
    std::string icon;
    std::string answer;
};

class ProgramFolder
{
  public:
    // A folder holding the program, its text file, a small demo collection of the edition and
    // an edition file with the given code (no edition file when code is empty).
    explicit ProgramFolder(const std::string& code = "1659");

    const TempDir& dir() const { return dir_; }
    std::string settings_file() const { return dir_.file("Velmora.ini"); }
    void remove_text_file() const;
    void remove_edition_file() const;
    // Moves the collection (every file but the program's own) into the folder's sub-folder
    // relative, where the program is then started: the program and the collection apart.
    void move_collection_to(const std::string& relative);
    // The folder the program starts in: the collection's.
    std::string collection_folder() const { return working_dir_; }
    // Renames every file and folder of the collection to lower or upper case (ASCII letters).
    void change_letter_case_of_collection(bool upper) const;
    // Copies see each other's instance lock only when they share a runtime folder; each folder
    // has its own, so tests running at the same time never meet.
    void share_runtime_folder_with(const ProgramFolder& other)
    {
        runtime_dir_ = other.runtime_dir_;
    }
    // Starts that program instead of the folder's own copy (still in the collection's folder).
    void use_program(const std::string& program) { program_ = program; }

    // Starts the program (working directory: the folder) with scripted answers.
    std::unique_ptr<QProcess> start(const std::vector<std::string>& answers, bool quit_after_start,
                                    const std::string& log_name) const;
    // Runs it to the end; returns the exit code (-1 when it did not end within the time).
    int run(const std::vector<std::string>& answers = {}, bool quit_after_start = true,
            const std::string& log_name = "messages.jsonl") const;
    std::vector<LoggedBox> boxes(const std::string& log_name = "messages.jsonl") const;

  private:
    TempDir dir_;
    std::string runtime_dir_;
    std::string working_dir_;
    std::string program_;
};

// The program and its text file in a folder that the program cannot write to, as an installed
// program is: its settings then go to the user's configuration folder. A user who may write
// anywhere (root) is kept out by the folder's immutable flag, where the file system has one.
class ReadOnlyProgramFolder
{
  public:
    ReadOnlyProgramFolder();
    ~ReadOnlyProgramFolder();
    ReadOnlyProgramFolder(const ReadOnlyProgramFolder&) = delete;
    ReadOnlyProgramFolder& operator=(const ReadOnlyProgramFolder&) = delete;

    // False when the folder could not be closed to this user.
    bool read_only() const { return read_only_; }
    std::string program() const;
    std::string folder() const { return dir_.file("bin"); }

  private:
    TempDir dir_;
    bool immutable_ = false;
    bool read_only_ = false;
};

} // namespace velmora::test
