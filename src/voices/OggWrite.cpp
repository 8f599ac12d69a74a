/*
 * Encodes one mono clip with libvorbis and writes it to a file as an Ogg stream. Samples enter the
 * encoder in chunks, return as blocks, become packets, and reach the file whenever the Ogg layer
 * has filled a page. The loop ends only when the page flagged as end of stream has come out. On a
 * failed write the partial file stays at the path.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "voices/Voicing.h"

namespace dh::voices {

bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate,
              std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Speech at a low quality is still clear, and small.
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    if (error) *error = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x44482D56);  // a fixed serial: the same clip, the same bytes
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three headers must lead the stream in this order; the flush below forces them out so that
  // audio starts on a fresh page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  bool ok = true;
  auto write = [&](const ogg_page& p) {
    ok = ok && std::fwrite(p.header, 1, size_t(p.header_len), f) == size_t(p.header_len) &&
         std::fwrite(p.body, 1, size_t(p.body_len), f) == size_t(p.body_len);
  };
  while (ogg_stream_flush(&os, &page)) write(page);
  size_t at = 0;
  // `ended` keeps the end from being announced twice; `eos` waits for the last page, which may
  // come later.
  bool eos = false, ended = false;
  while (!eos) {
    const size_t chunk = std::min<size_t>(4096, samples.size() - at);
    if (chunk == 0 && !ended) {
      vorbis_analysis_wrote(&vd, 0);  // the end of the clip
      ended = true;
    } else if (chunk > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      std::memcpy(buf[0], samples.data() + at, chunk * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      at += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page)) {
          write(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // Closing comes first in the expression so it happens even after a failed write; buffered bytes
  // may also fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace dh::voices
