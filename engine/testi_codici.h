// TTestiCodici: the texts of a list's codes side by side, in list order.
//
// A search by code over a million codes would otherwise take a cache miss per code, each code's block
// lying somewhere in a heap of several hundred megabytes; side by side, the texts are one pass over some
// 20 MB, and only the codes that match are touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rovan {

class TTestiCodici {
 public:
  // Room for n texts of about lunghezzaMedia characters.
  void Riserva(size_t n, size_t lunghezzaMedia) {
    fine_.reserve(n);
    caratteri_.reserve(n * lunghezzaMedia);
  }
  void Aggiungi(std::string_view testo) {
    caratteri_.append(testo);
    fine_.push_back(static_cast<uint32_t>(caratteri_.size()));
  }
  // Gives back the room reserved beyond the texts.
  void Compatta() {
    caratteri_.shrink_to_fit();
    fine_.shrink_to_fit();
  }
  size_t Count() const { return fine_.size(); }
  // The i-th text, 0 <= i < Count().
  std::string_view Testo(size_t i) const {
    const uint32_t inizio = i == 0 ? 0 : fine_[i - 1];
    return std::string_view(caratteri_.data() + inizio, fine_[i] - inizio);
  }

 private:
  std::string caratteri_;
  std::vector<uint32_t> fine_;  // the end of each text in caratteri_
};

}  // namespace rovan
