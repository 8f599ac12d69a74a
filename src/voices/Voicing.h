// Makes a clip from a reading: the speech synthesiser (espeak-ng) says it, the samples are
// shifted, roughened, made breathy and set in a room as the reading asks, trimmed of the
// silence around them and brought to the reading's loudness; then written as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voices/Reading.h"

namespace dh::voices {

inline constexpr int kClipRate = 22050;  // the synthesiser's own rate, mono

// The synthesiser keeps something of one line into the next, so each clip is made by a
// process of its own (see main.cpp): a clip is then the same whichever lines came before it,
// and a cached rebuild equals a clean one.
class Synthesiser {
 public:
  // False (with `error`) when the synthesiser's data is missing.
  bool open(std::string* error);
  ~Synthesiser();
  // The reading's speech, finished, as floats in -1..1 at kClipRate; empty on failure.
  std::vector<float> say(const Reading& r, std::string* error);

 private:
  bool open_ = false;
};

// The processing after synthesis, on its own for the tests.
std::vector<float> process(std::vector<float> speech, const Reading& r);

// Ogg Vorbis at `rate`, mono; the same samples always give the same bytes (OggWrite.cpp).
bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate,
              std::string* error);

}  // namespace dh::voices
