/* The browser build's OpenAL has no extension header. These are the names of the loopback
   extension (ALC_SOFT_loopback) the sound code refers to, and the calling conventions the
   reverb's header (efx.h) expects; in the browser neither extension is present, so the sound
   plays dry through the page's own device and none of these is called. */
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#ifndef AL_APIENTRY
#define AL_APIENTRY
#endif
#ifndef AL_API
#define AL_API extern
#endif

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402

typedef ALCdevice*(ALC_APIENTRY* LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef void(ALC_APIENTRY* LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer,
                                                   ALCsizei samples);
