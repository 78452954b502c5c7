#pragma once

// ALSA's library writes its errors straight to standard error: eight lines
// for one device that cannot open ("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate)
// Unknown PCM default" and the steps that led there), and again at every
// effect. Routed here they are kept instead, and the output that tried to
// open says once what failed, with the last of them as its cause.

#include <string>

namespace tamarind::sound {

// Takes ALSA's error reports over, if libasound is installed; the first
// call does it, later ones nothing. Call before SDL's audio starts.
void route_alsa_errors();

// ALSA's last report since the previous call, without its source position;
// empty when there was none. From any thread.
std::string take_alsa_error();

}  // namespace tamarind::sound
