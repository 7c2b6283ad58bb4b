// The stretch reader: a plain stretch, or a loop joined at its seam by a crossfade of the frames
// after its end with the frames of its start.

#include "platform/stretch_reader.h"

#include "platform/audio_output.h"
#include "platform/media_decoder.h"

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
} // namespace

void TStretchReader::start(std::int64_t from, std::int64_t to, std::optional<TSampleRange> loop)
{
    loop_ = loop;
    seam_frames_ = 0;
    segment_end_ = to;
    if (loop_)
    {
        const std::int64_t rate = decoder_.sample_rate();
        const std::int64_t loop_frames = (loop_->to - loop_->from) * AUDIO_sample_rate / rate;
        const std::int64_t fade = std::min(seam_fade_frames, loop_frames / 4);
        segment_end_ =
            std::min(decoder_.length_samples(), loop_->to + (fade * rate) / AUDIO_sample_rate);
        seam_frames_ =
            static_cast<std::size_t>((segment_end_ - loop_->to) * AUDIO_sample_rate / rate);
    }
    pending_.clear();
    start_segment(from);
}

void TStretchReader::start_segment(std::int64_t from)
{
    segment_start_ = from;
    emitted_frames_ = 0;
    decoder_.start(from, segment_end_);
    decoder_more_ = true;
}

bool TStretchReader::read(std::vector<std::int16_t>& out, std::int64_t& first_sample)
{
    for (;;)
    {
        while (decoder_more_ && frames_of(pending_) <= seam_frames_)
            decoder_more_ = decoder_.decode(pending_);
        if (decoder_more_ || (loop_ && frames_of(pending_) > seam_frames_))
        {
            emit(frames_of(pending_) - seam_frames_, out, first_sample);
            return true;
        }
        if (!loop_ || !decoder_.reached_end())
        {
            emit(frames_of(pending_), out, first_sample);
            return false;
        }
        join_seam();
        if (pending_.empty() && !decoder_more_)
            return false; // a loop that gives nothing would turn for ever
    }
}

// pending_ holds the frames after the loop's end: the loop starts again with them fading out
// while its first frames fade in.
void TStretchReader::join_seam()
{
    std::vector<std::int16_t> after_end;
    after_end.swap(pending_);
    start_segment(loop_->from);
    while (decoder_more_ && frames_of(pending_) < frames_of(after_end))
        decoder_more_ = decoder_.decode(pending_);
    const std::size_t fade = std::min(frames_of(after_end), frames_of(pending_));
    for (std::size_t i = 0; i < fade; ++i)
    {
        const double in = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        for (std::size_t c = 0; c < AUDIO_channels; ++c)
        {
            const std::size_t at = i * AUDIO_channels + c;
            pending_[at] =
                static_cast<std::int16_t>(after_end[at] * (1.0 - in) + pending_[at] * in);
        }
    }
}

void TStretchReader::emit(std::size_t frames, std::vector<std::int16_t>& out,
                          std::int64_t& first_sample)
{
    first_sample = segment_start_ + decoder_.samples_of_output_frames(emitted_frames_);
    const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(frames * AUDIO_channels);
    out.insert(out.end(), pending_.begin(), end);
    pending_.erase(pending_.begin(), end);
    emitted_frames_ += static_cast<std::int64_t>(frames);
}

bool TStretchReader::reached_end() const
{
    return decoder_.reached_end();
}

} // namespace velmora
