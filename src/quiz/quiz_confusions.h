#pragma once
// The species the user took for others: answering B for A keeps the pair, counted, so that A's
// rounds offer B among the look-alikes and the progress view lists it.

#include <map>
#include <string>
#include <vector>

namespace velmora
{

class TQuizConfusions
{
  public:
    // The user answered taken_for when asked; a pair of one species is no confusion.
    void add(const std::string& asked, const std::string& taken_for);
    // The species asked was taken for these, the most often first (then in key order).
    std::vector<std::string> taken_for(const std::string& asked) const;
    int times(const std::string& asked, const std::string& taken_for) const;

    // Kept and read back by the progress file: asked -> taken for -> times.
    using TPairs = std::map<std::string, std::map<std::string, int>>;
    const TPairs& pairs() const { return pairs_; }
    void restore(TPairs pairs) { pairs_ = std::move(pairs); }

  private:
    TPairs pairs_;
};

} // namespace velmora
