/*
 * Computes power spectra of real samples with libavutil. make() prepares the transform and its two
 * buffers once, and power_spectrum() reuses them on each call: it copies the samples in,
 * transforms them and squares the result.
 */
#include "platform/fft.h"

extern "C"
{
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

#include <cstring>

namespace velmora
{

struct TRealFft::Impl
{
    AVTXContext* context = nullptr;
    av_tx_fn transform = nullptr;
    // av_tx wants its arrays aligned for the processor's vector instructions.
    float* input = nullptr;
    AVComplexFloat* output = nullptr;

    // Also cleans up after a make() that gave up halfway; the members still null then are accepted
    // by these calls.
    ~Impl()
    {
        av_tx_uninit(&context);
        av_free(input);
        av_free(output);
    }
};

std::unique_ptr<TRealFft> TRealFft::make(int size)
{
    // A power of two shares no bit with its predecessor: 1024 & 1023 is 0, while 1000 & 999 is
    // 992.
    if (size < 16 || size > 65536 || (size & (size - 1)) != 0)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    const float scale = 1.0F;
    if (av_tx_init(&impl->context, &impl->transform, AV_TX_FLOAT_RDFT, 0, size, &scale, 0) < 0)
        return nullptr;
    impl->input = static_cast<float*>(av_malloc(sizeof(float) * static_cast<std::size_t>(size)));
    impl->output = static_cast<AVComplexFloat*>(
        av_malloc(sizeof(AVComplexFloat) * static_cast<std::size_t>(size / 2 + 1)));
    if (!impl->input || !impl->output)
        return nullptr;
    return std::unique_ptr<TRealFft>(new TRealFft(size, std::move(impl)));
}

TRealFft::TRealFft(int size, std::unique_ptr<Impl> impl) : size_(size), impl_(std::move(impl)) {}

TRealFft::~TRealFft() = default;

void TRealFft::power_spectrum(std::vector<float>& samples, std::vector<float>& power)
{
    const auto size = static_cast<std::size_t>(size_);
    // Short input is filled up with zeros and longer input cut, so the copy below always reads
    // size valid floats.
    samples.resize(size, 0.0F);
    std::memcpy(impl_->input, samples.data(), sizeof(float) * size);
    impl_->transform(impl_->context, impl_->output, impl_->input, sizeof(float));
    const AVComplexFloat* out = impl_->output;
    power.resize(size / 2 + 1);
    for (std::size_t i = 1; i < size / 2; ++i)
        power[i] = out[i].re * out[i].re + out[i].im * out[i].im;
    // The frequencies 0 and size / 2 are real: av_tx leaves their imaginary parts unwritten.
    power[0] = out[0].re * out[0].re;
    power[size / 2] = out[size / 2].re * out[size / 2].re;
}

} // namespace velmora
