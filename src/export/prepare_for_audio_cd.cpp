/*
 * Fills a folder with numbered MP3 files, one for each row of a play list.
 * PREP_prepare_for_audio_cd takes the steps in order: default folder, the user's choice, removal
 * of files already there, making the files, closing message; a refusal or failure at one step
 * keeps the later ones from running. The files are made in a plain loop that handles window events
 * itself, and a cancel reaches that loop as a flag in TPrepareProgressForm. Rows and their texts
 * are matched by index alone.
 */
#include "export/prepare_for_audio_cd.h"

#include "copying/target_folder_chooser.h"
#include "core/edition.h"
#include "core/files.h"
#include "core/text_section.h"
#include "core/textfile.h"
#include "data/media_paths.h"
#include "export/frame_budget.h"
#include "export/mp3_files.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <cmath>
#include <cstdio>

namespace velmora
{

namespace
{

constexpr int client_width = 350;
constexpr int label_left = 20;
constexpr int label_top = 28;

constexpr TTextSection command_texts{PREP_texts_section};

std::string quoted(const std::string& folder)
{
    return "\"" + path_as_text(folder) + "\"";
}

// True when the folder may be used: it holds no files, or the user agreed to have them
// removed (into the trash) and they were.
bool folder_may_be_used(const std::string& folder)
{
    if (GLB_list_folder(folder, TListWhat::files, false, false).empty())
        return true;
    const std::string question =
        command_texts.line(5) + " " + quoted(folder) + ".\n" + command_texts.line(6);
    // Any answer other than yes counts as a refusal and leaves the files where they are.
    if (GLB_message(question, mb::yes_no | mb::icon_question) != mb::id_yes)
        return false;
    if (GLB_empty_folder_to_recycle_bin(folder))
        return true;
    GLB_message("Something went wrong while deleting files.", mb::icon_stop);
    return false;
}

// Makes the rows' files; false when the user cancelled or a sound file was missing.
bool make_files(const std::vector<TPlayListInfo>& rows, const std::vector<std::string>& row_texts,
                const std::string& folder, const TPrepareForAudioCDContext& context)
{
    TPrepareProgressForm progress(command_texts.line(7));
    progress.show();
    const int n = static_cast<int>(rows.size());
    // The window shows the row being made and looks at its events before the first file and then
    // once a frame, not at every small file.
    TFrameBudget frame;
    // i counts from 1 because it is shown to the user and becomes the number in the file name; the
    // vectors are read at i - 1.
    for (int i = 1; i <= n; ++i)
    {
        if (i == 1 || frame.used_up())
        {
            // Integer percent of the row being started: row 3 of 8 gives 300 / 8 = 37, and the
            // last row shows 100 while its file is still to be made.
            progress.show_file(command_texts.line(8) + " " + std::to_string(i), i * 100 / n);
            // Lets a click on cancel or the Escape key reach reject(), which sets the flag tested
            // next. A file being made is finished first.
            QApplication::processEvents();
            frame.start();
        }
        if (progress.cancelled())
            return false;
        const TPlayListInfo& row = rows[static_cast<std::size_t>(i - 1)];
        // A row without an item, a recording or a file of its own gets an empty source and so ends
        // the run below like a missing file. Files made for earlier rows stay in the folder.
        const std::string source = row.item && row.item->recording && row.item->recording->is_file
                                       ? recording_own_file_path(*row.item->recording)
                                       : std::string();
        if (source.empty() || !GLB_is_file(source))
        {
            GLB_message("File #" + std::to_string(i) + " not found. Name is: " + quoted(source) +
                            ".",
                        mb::icon_stop);
            return false;
        }
        // A recording that cannot be converted has been explained; the others still come.
        MP3_make_file(*row.item, row.count,
                      folder + "/" + PREP_file_name(i, row_texts[static_cast<std::size_t>(i - 1)]),
                      context.texts);
    }
    return true;
}

} // namespace

TPrepareProgressForm::TPrepareProgressForm(const std::string& caption, QWidget* parent)
    : TProgressWindow(caption, client_width, GLB_textfile().get_line("QL_GLOBS", 6), parent)
{
    setObjectName(QStringLiteral("PrepareForAudioCDProgress"));
    // The other windows wait while the files are made.
    setWindowModality(Qt::ApplicationModal);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->move(label_left, label_top);
    // 350 less 20 on each side leaves 310 for the label. Its geometry must be settled before the
    // bar and button are placed beneath it.
    label->resize(client_width - 2 * label_left, label->sizeHint().height());
    progress_bar->setRange(0, 100);
    // bottom() in Qt is the last row inside the rectangle, so one more is the first free row: a
    // label 16 high at 28 ends at 43, and the bar's area starts at 44.
    place_bar_and_button(label_left, label->geometry().bottom() + 1, label->height());
}

void TPrepareProgressForm::show_file(const std::string& text_shown, int percent)
{
    label->setText(to_qstring(text_shown));
    progress_bar->setValue(percent);
}

// Has the signature of TPrepareForAudioCDContext::choose_folder. The megabytes must not be
// negative, as they are cast to an unsigned type.
bool PREP_choose_target_folder(std::string& folder, int megabytes_needed)
{
    std::vector<std::string> texts(11);
    GLB_textfile().get_lines(PREP_chooser_texts_section, texts);
    const TTargetFolderOptions options{
        .create_allowed = true, .create_on_ok = true, .ask_before_creating = true};
    return choose_target_folder(texts, folder, 0, options,
                                static_cast<std::uint64_t>(megabytes_needed), "");
}

int PREP_megabytes_needed(const std::vector<TPlayListInfo>& rows)
{
    std::vector<std::string> files;
    for (const TPlayListInfo& row : rows)
        if (row.item && row.item->recording && row.item->recording->is_file)
            files.push_back(recording_own_file_path(*row.item->recording));
    const double megabytes = static_cast<double>(GLB_size_of_files(files)) / 1048576.0;
    // Rounding to the nearest and adding one keeps the result at least half a megabyte above the
    // sum: 3.3 gives 4 and 3.6 gives 5.
    return static_cast<int>(std::lround(megabytes)) + 1;
}

std::string PREP_file_name(int row_number, const std::string& row_text)
{
    char number[16];
    // Pads with zeros to three digits, so sorting by name keeps the row order up to row 999: 7
    // gives "007", 1000 gives "1000".
    std::snprintf(number, sizeof number, "%.3d", row_number);
    return number + MP3_file_name_part(row_text) + ".mp3";
}

void PREP_prepare_for_audio_cd(const std::vector<TPlayListInfo>& rows,
                               const std::vector<std::string>& row_texts,
                               const TPrepareForAudioCDContext& context)
{
    if (rows.empty() || row_texts.size() != rows.size())
        return;
    std::string folder = GLB_default_folder(PREP_default_folder);
    if (!GLB_make_sure_folder_exists(folder, command_texts.line(4)))
        return;
    if (!context.choose_folder(folder, PREP_megabytes_needed(rows)))
        return;
    // Tested on the folder finally chosen, not the proposed one, so that older files do not mix
    // with the numbered ones.
    if (!folder_may_be_used(folder))
        return;
    // After a missing file this message follows the one that named the file; after a cancel it is
    // the only one.
    if (!make_files(rows, row_texts, folder, context))
    {
        GLB_message(command_texts.line(9), mb::icon_stop);
        return;
    }
    GLB_message(command_texts.line(10) + "\n" + command_texts.line(11) + " " + quoted(folder) +
                    " " + command_texts.line(12),
                mb::icon_information);
}

} // namespace velmora
