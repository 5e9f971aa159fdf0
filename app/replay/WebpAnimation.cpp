/*
 * Encodes a series of equally sized RGBA frames into one looping animated WebP through libwebp.
 * Create checks the size and sets up the encoder, Add is called once for each frame with its start
 * time, and Finish closes the animation and writes the file. The encoder gathers everything in
 * memory, so nothing reaches the disk before Finish.
 */
#include "app/replay/WebpAnimation.h"

#include <cstdio>

#include <webp/encode.h>
#include <webp/mux.h>

#include "app/OutputFile.h"

namespace App::Replay {

// Owns the encoder. Its destructor also covers a Create that fails halfway, which is why the
// pointer starts as null.
struct WebpAnimationWriter::Impl {
  WebPAnimEncoder* encoder = nullptr;
  WebPConfig config;
  int width = 0;
  int height = 0;
  ~Impl() {
    if (encoder) WebPAnimEncoderDelete(encoder);
  }
};

std::unique_ptr<WebpAnimationWriter> WebpAnimationWriter::Create(int width, int height, WebpSettings settings,
                                                                 std::string* error) {
  if (width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
    if (error) *error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made";
    return nullptr;
  }
  std::unique_ptr<WebpAnimationWriter> writer(new WebpAnimationWriter());
  writer->_impl = std::make_unique<Impl>();
  Impl& impl = *writer->_impl;
  impl.width = width;
  impl.height = height;
  WebPAnimEncoderOptions options;
  // Both calls fill in the library's defaults, so they must come before any field is set. They
  // fail when the header and the library differ in their binary interface.
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&impl.config)) {
    if (error) *error = "the WebP library is not the version this program was built with";
    return nullptr;
  }
  options.anim_params.loop_count = 0;  // loops for ever, as a shared clip does
  // Clamped here as well, so settings that did not come from the content file are also brought
  // into range.
  impl.config.quality = static_cast<float>(settings.quality < 0 ? 0 : settings.quality > 100 ? 100 : settings.quality);
  impl.config.method = settings.method < 0 ? 0 : settings.method > 6 ? 6 : settings.method;
  impl.config.thread_level = 0;
  impl.encoder = WebPAnimEncoderNew(width, height, &options);
  if (!impl.encoder) {
    if (error) *error = "the WebP encoder cannot start";
    return nullptr;
  }
  return writer;
}

// Defined here because Impl is a complete type only in this file, and destroying it needs that.
WebpAnimationWriter::~WebpAnimationWriter() = default;

bool WebpAnimationWriter::Add(const Engine::Render::PixelImage& frame, int timestampMs, std::string* error) {
  Impl& impl = *_impl;
  // The import below is given only a pointer and a row length, so a short buffer would be read
  // past its end. A 540 x 960 frame must hold 2073600 bytes.
  if (frame.width != impl.width || frame.height != impl.height || frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4) {
    if (error) *error = "a frame is not of the picture's size";
    return false;
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.width = impl.width;
  picture.height = impl.height;
  // Selects ARGB, the form the animation encoder works in; with YUV the colours would be converted
  // and lose detail on the way.
  picture.use_argb = 1;
  // Times must not go backwards from one frame to the next: a frame lasts until the time of the
  // one after it.
  bool ok = WebPPictureImportRGBA(&picture, frame.rgba.data(), impl.width * 4) != 0 &&
            WebPAnimEncoderAdd(impl.encoder, &picture, timestampMs, &impl.config) != 0;
  if (!ok && error) *error = std::string("the WebP encoder refused a frame: ") + WebPAnimEncoderGetError(impl.encoder);
  WebPPictureFree(&picture);
  return ok;
}

bool WebpAnimationWriter::Finish(int endMs, const std::filesystem::path& path, std::string* error) {
  Impl& impl = *_impl;
  WebPData data;
  WebPDataInit(&data);
  // A null frame marks the end and gives the last picture its duration: added at 19966 ms with an
  // end of 20000, it shows for 34 ms.
  if (!WebPAnimEncoderAdd(impl.encoder, nullptr, endMs, nullptr) || !WebPAnimEncoderAssemble(impl.encoder, &data)) {
    if (error) *error = std::string("the WebP encoder cannot finish: ") + WebPAnimEncoderGetError(impl.encoder);
    WebPDataClear(&data);
    return false;
  }
  // `data` owns the assembled bytes and the writing call only views them, so they are released
  // afterwards, whether or not the write worked.
  const bool ok = WriteFileAtomically(path, {reinterpret_cast<const char*>(data.bytes), data.size}, error);
  WebPDataClear(&data);
  return ok;
}

}  // namespace App::Replay
