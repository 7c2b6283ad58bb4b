#pragma once
// The real fast Fourier transform of FFmpeg (libavutil's av_tx), for the sonograms: one
// transform of a fixed power-of-two size, used by one thread at a time.

#include <cstddef>
#include <memory>
#include <vector>

namespace velmora
{

class TRealFft
{
  public:
    // size: a power of two from 16 to 65536; nullptr for any other size.
    static std::unique_ptr<TRealFft> make(int size);
    ~TRealFft();
    TRealFft(const TRealFft&) = delete;
    TRealFft& operator=(const TRealFft&) = delete;

    int size() const { return size_; }
    // The squared magnitudes of the size / 2 + 1 frequencies of size real samples (not
    // normalised: a sine of amplitude a on a bin gives (a * size / 2)^2 without a window).
    // The samples are overwritten.
    void power_spectrum(std::vector<float>& samples, std::vector<float>& power);

  private:
    struct Impl;
    TRealFft(int size, std::unique_ptr<Impl> impl);
    int size_;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
