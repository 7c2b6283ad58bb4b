/*
 * Sets up a temporary folder holding a copy of the program, its English texts and a generated demo
 * collection, then runs the real executable there as a child process. Tests may first remove
 * files, move the collection or change its letter case; a run then takes scripted answers from a
 * file and logs its message boxes to another. Reading the boxes back needs the log name that the
 * run was given. A second kind of folder holds just the program and its texts and tries to refuse
 * new files.
 */
#include "app/program_runner.h"

#include "app/settings_location.h"
#include "core/edition.h"
#include "support/english_texts.h"
#include "writers/demo_collection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmora::test
{

namespace fs = std::filesystem;

namespace
{
fs::path program_path()
{
    return binary_dir() / "src/app/velmora";
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}
} // namespace

ProgramFolder::ProgramFolder(const std::string& code)
    : runtime_dir_(dir_.file("runtime")), working_dir_(dir_.path().string()),
      program_(dir_.file("velmora"))
{
    fs::create_directories(runtime_dir_);
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    fs::permissions(runtime_dir_, fs::perms::owner_all);
    // The collection of the edition the code selects (the fallback edition for none).
    TEdition edition;
    // An empty code counts as 0; text that is no number makes std::stoi throw before a collection
    // is generated.
    edition_from_code(code.empty() ? 0 : std::stoi(code), edition);
    demo::TDemoOptions options;
    options.edition = edition.number;
    options.families = 3;
    demo::generate_demo_collection(options, dir_.path().string());
    // With an empty code the folder must have no edition file at all; removing an absent file is
    // no error.
    fs::remove(dir_.path() / "PROGR_NM.TXT");
    fs::copy_file(program_path(), dir_.path() / "velmora");
    fs::copy_file(english_text_file(), dir_.path() / "Velmora.txt");
    if (!code.empty())
        dir_.write("PROGR_NM.TXT", code + "\r\n");
}

void ProgramFolder::remove_text_file() const
{
    fs::remove(dir_.path() / "Velmora.txt");
}

void ProgramFolder::remove_edition_file() const
{
    // The edition file is not among the names that is_program_file keeps in place, so it moves and
    // changes case with the collection. Call this before either step: afterwards the path may
    // match nothing, and that passes silently.
    fs::remove(dir_.path() / "PROGR_NM.TXT");
}

namespace
{
bool is_program_file(const fs::path& name)
{
    for (const char* own : {"velmora", "Velmora.txt", "Velmora.ini", "runtime"})
        if (name == own)
            return true;
    // Covers the files of earlier runs: a log "a.jsonl" has its answers in "a.jsonl.answers".
    return name.extension() == ".jsonl" || name.extension() == ".answers";
}

std::string ascii_case(std::string name, bool upper)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z' && upper)
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z' && !upper)
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Renames the tree below folder; the program's own files at its top keep their names.
void change_letter_case(const fs::path& folder, bool upper, bool top)
{
    // Collected before the first rename, because a directory iterator may or may not show entries
    // changed while it runs.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!top || !is_program_file(entry.path().filename()))
            entries.push_back(entry.path());
    for (const fs::path& entry : entries)
    {
        // The contents go first, while the path of the entry is still its old one.
        if (fs::is_directory(entry))
            change_letter_case(entry, upper, false);
        const fs::path renamed = folder / ascii_case(entry.filename().string(), upper);
        if (renamed != entry)
            fs::rename(entry, renamed);
    }
}
} // namespace

void ProgramFolder::move_collection_to(const std::string& relative)
{
    const fs::path target = dir_.path() / relative;
    fs::create_directories(target);
    // For "disc/data" this is the folder "disc", which must stay where it is because it contains
    // the target. The relative path must not be empty.
    const fs::path top = dir_.path() / fs::path(relative).begin()->string();
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (!is_program_file(entry.path().filename()) && entry.path() != top)
            fs::rename(entry.path(), target / entry.path().filename());
    // Later runs start in the new folder, but the executable is still the one at the top.
    working_dir_ = target.string();
}

void ProgramFolder::change_letter_case_of_collection(bool upper) const
{
    change_letter_case(working_dir_, upper, true);
}

std::unique_ptr<QProcess> ProgramFolder::start(const std::vector<std::string>& answers,
                                               bool quit_after_start,
                                               const std::string& log_name) const
{
    std::string answer_text;
    for (const auto& a : answers)
        answer_text += a + "\n";
    const std::string answers_file = dir_.write(log_name + ".answers", answer_text);

    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(q(working_dir_));
    QStringList arguments{QStringLiteral("--messages"), q(dir_.file(log_name)),
                          QStringLiteral("--answers"), q(answers_file)};
    if (quit_after_start)
        arguments << QStringLiteral("--quit-after-start");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), q(runtime_dir_));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(q(program_), arguments);
    process->waitForStarted(10000);
    return process;
}

int ProgramFolder::run(const std::vector<std::string>& answers, bool quit_after_start,
                       const std::string& log_name) const
{
    auto process = start(answers, quit_after_start, log_name);
    if (!process->waitForFinished(60000))
    {
        process->kill();
        process->waitForFinished();
        return -1;
    }
    // A crash gives -2, a timeout or a failed start -1; Linux exit codes run from 0 to 255, so
    // neither can be mistaken for one.
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
}

namespace
{
// Sets or clears the folder's immutable flag; false when the file system or the user cannot.
bool set_immutable(const std::string& folder, bool on)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done)
    {
        // The flags are read first so that the folder's other flags survive the write.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
} // namespace

ReadOnlyProgramFolder::ReadOnlyProgramFolder()
{
    fs::create_directories(folder());
    fs::copy_file(program_path(), program());
    fs::copy_file(english_text_file(), folder() + "/Velmora.txt");
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Permission bits do not hold back a privileged user such as root, so the immutable flag is
    // tried when new files are still accepted.
    if (takes_new_files(folder() + "/"))
        immutable_ = set_immutable(folder(), true);
    // Tested again rather than assumed, since setting the flag can fail too.
    read_only_ = !takes_new_files(folder() + "/");
}

ReadOnlyProgramFolder::~ReadOnlyProgramFolder()
{
    // The flag must go first: an immutable folder refuses a change of permissions.
    if (immutable_)
        set_immutable(folder(), false);
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
}

std::string ReadOnlyProgramFolder::program() const
{
    return folder() + "/velmora";
}

std::vector<LoggedBox> ProgramFolder::boxes(const std::string& log_name) const
{
    // One box per log line, in log order. A missing log gives an empty list, a missing key an
    // empty string.
    std::vector<LoggedBox> result;
    std::ifstream in(dir_.file(log_name));
    std::string line;
    while (std::getline(in, line))
    {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        auto field = [&o](const char* key)
        { return o.value(QLatin1String(key)).toString().toStdString(); };
        result.push_back(
            {field("caption"), field("text"), field("buttons"), field("icon"), field("answer")});
    }
    return result;
}

} // namespace velmora::test
