// Where there is no Vorbis decoder (the browser build), no line has a voice.
#include "frontend/audio/VoiceLibrary.h"

namespace dh::frontend {

bool decodeOggVorbis(const std::filesystem::path&, SoundClip&) { return false; }

}  // namespace dh::frontend
