/*
 * Offers the sound driver's playback devices in a combo box and keeps the choice by name, not by
 * position. The name travels as item data: show_choice attaches it to each item and selects the
 * stored one, selected reads it back, and collect writes it to the settings file before handing it
 * to the sound output. The first item carries an empty string, which stands for the default
 * device.
 */
#include "options/output_device_frame.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "platform/audio_output.h"
#include "platform/gui/qt_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora
{

namespace
{
constexpr TTextSection texts{OPT_sound_output_frame_section};
}

TFrameOutputDevice::TFrameOutputDevice(QWidget* parent) : QWidget(parent)
{
    gb = new QGroupBox(to_qstring(texts.line(1)), this);
    devices = new QComboBox(gb);
    devices->setObjectName(QStringLiteral("output_devices"));
    playing = new QLabel(gb);
    playing->setObjectName(QStringLiteral("playing_device"));
    auto* box_layout = new QVBoxLayout(gb);
    box_layout->addWidget(devices);
    box_layout->addWidget(playing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);
    resize(sizeHint());
}

void TFrameOutputDevice::show_choice()
{
    TAudioOutput& output = TAudioOutput::instance();
    devices->clear();
    devices->addItem(to_qstring(texts.line(2)), QString());
    // Device names come from the system in UTF-8, as paths do.
    for (const std::string& name : output.devices())
        devices->addItem(path_to_qstring(name), path_to_qstring(name));
    // findData gives -1 when the stored name is no longer among the devices; max turns that into
    // 0, the default item.
    const int chosen = devices->findData(path_to_qstring(output.chosen_device()));
    devices->setCurrentIndex(std::max(chosen, 0));
    show_playing();
    resize(sizeHint());
}

std::string TFrameOutputDevice::selected() const
{
    return path_from_qstring(devices->currentData().toString());
}

void TFrameOutputDevice::collect() const
{
    const std::string name = selected();
    GLB_write_ini_string(GLB_general_section, AUDIO_output_device_key, name);
    TAudioOutput::instance().choose_device(name);
}

void TFrameOutputDevice::show_playing()
{
    // An empty name is shown with the same text as the default item.
    const std::string name = TAudioOutput::instance().playing_device();
    playing->setText(to_qstring(texts.line(3)) + QStringLiteral(" ") +
                     (name.empty() ? to_qstring(texts.line(2)) : path_to_qstring(name)));
}

} // namespace velmora
