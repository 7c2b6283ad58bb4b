// The stretch reader: a plain stretch, or a loop joined at its seam by a crossfade of the frames
// after its end with the frames of its start (or, at the source's end, by a fade out and in).

#include "platform/stretch_reader.h"

#include "platform/audio_output.h"
#include "platform/frame_source.h"

#include <algorithm>

namespace velmora
{

namespace
{
// The crossfade at a loop's seam: 10 ms, less in a very short loop.
constexpr std::int64_t seam_fade_frames = AUDIO_sample_rate / 100;

std::size_t frames_of(const std::vector<std::int16_t>& samples)
{
    return samples.size() / AUDIO_channels;
}

// The weight of frame i of a fade of the frames that comes in.
double fade_in_weight(std::size_t i, std::size_t frames)
{
    return (static_cast<double>(i) + 0.5) / static_cast<double>(frames);
}

// Frames [first, first + frames) of samples scaled by weight(i).
template <typename Weight>
void scale(std::vector<std::int16_t>& samples, std::size_t first, std::size_t frames, Weight weight)
{
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < AUDIO_channels; ++c)
        {
            std::int16_t& s = samples[(first + i) * AUDIO_channels + c];
            s = static_cast<std::int16_t>(s * weight(i));
        }
}
} // namespace

void TStretchReader::start(std::int64_t from, std::int64_t to, std::optional<TSampleRange> loop)
{
    loop_ = loop;
    seam_frames_ = 0;
    seam_through_silence_ = false;
    segment_end_ = to;
    if (loop_)
    {
        const std::int64_t rate = source_.sample_rate();
        const std::int64_t loop_frames = (loop_->to - loop_->from) * AUDIO_sample_rate / rate;
        const std::int64_t fade = std::min(seam_fade_frames, loop_frames / 4);
        segment_end_ =
            std::min(source_.length_samples(), loop_->to + (fade * rate) / AUDIO_sample_rate);
        const std::int64_t after_end = (segment_end_ - loop_->to) * AUDIO_sample_rate / rate;
        seam_through_silence_ = after_end < fade;
        if (seam_through_silence_)
            segment_end_ = loop_->to; // the last frames before the end are held back to fade
        seam_frames_ = static_cast<std::size_t>(seam_through_silence_ ? fade : after_end);
    }
    pending_.clear();
    start_segment(from);
}

void TStretchReader::start_segment(std::int64_t from)
{
    segment_start_ = from;
    emitted_frames_ = 0;
    source_.start(from, segment_end_);
    source_more_ = true;
}

bool TStretchReader::read(std::vector<std::int16_t>& out, std::int64_t& first_sample)
{
    for (;;)
    {
        while (source_more_ && frames_of(pending_) <= seam_frames_)
            source_more_ = source_.decode(pending_);
        if (source_more_ || (loop_ && frames_of(pending_) > seam_frames_))
        {
            emit(frames_of(pending_) - seam_frames_, out, first_sample);
            return true;
        }
        if (!loop_ || !source_.reached_end())
        {
            emit(frames_of(pending_), out, first_sample);
            return false;
        }
        if (seam_through_silence_ && !pending_.empty())
        {
            fade_out_last_frames();
            emit(frames_of(pending_), out, first_sample);
            return true; // the next read starts the loop again
        }
        join_seam();
        if (pending_.empty() && !source_more_)
            return false; // a loop that gives nothing would turn for ever
    }
}

// The held-back frames before the loop's end fade out; the loop's first frames will fade in.
void TStretchReader::fade_out_last_frames()
{
    const std::size_t fade = frames_of(pending_);
    scale(pending_, 0, fade, [&](std::size_t i) { return 1.0 - fade_in_weight(i, fade); });
}

// pending_ holds the frames after the loop's end: the loop starts again with them fading out
// while its first frames fade in. After a fade out, its first frames fade in from silence.
void TStretchReader::join_seam()
{
    std::vector<std::int16_t> after_end;
    after_end.swap(pending_);
    start_segment(loop_->from);
    const std::size_t wanted = seam_through_silence_ ? seam_frames_ : frames_of(after_end);
    while (source_more_ && frames_of(pending_) < wanted)
        source_more_ = source_.decode(pending_);
    const std::size_t fade = std::min(wanted, frames_of(pending_));
    scale(pending_, 0, fade, [&](std::size_t i) { return fade_in_weight(i, fade); });
    if (seam_through_silence_)
        return;
    for (std::size_t i = 0; i < fade; ++i)
    {
        const double out_weight = 1.0 - fade_in_weight(i, fade);
        for (std::size_t c = 0; c < AUDIO_channels; ++c)
        {
            const std::size_t at = i * AUDIO_channels + c;
            pending_[at] = static_cast<std::int16_t>(after_end[at] * out_weight + pending_[at]);
        }
    }
}

void TStretchReader::emit(std::size_t frames, std::vector<std::int16_t>& out,
                          std::int64_t& first_sample)
{
    first_sample = segment_start_ + source_.samples_of_output_frames(emitted_frames_);
    const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(frames * AUDIO_channels);
    out.insert(out.end(), pending_.begin(), end);
    pending_.erase(pending_.begin(), end);
    emitted_frames_ += static_cast<std::int64_t>(frames);
}

bool TStretchReader::reached_end() const
{
    return source_.reached_end();
}

} // namespace velmora
