/*
 * Reads text from image bytes with Tesseract, loading Portuguese and English LSTM data once in the
 * constructor. read checks the size named in the header with Leptonica before decoding the
 * picture, then recognises it under a mutex, since one engine serves every call. read uses m_api
 * without testing it, so callers must check ready() first.
 */
#include "vision/text_reader.h"

#include "core/text.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

namespace {

constexpr long long kMaxPixels = 40LL * 1000 * 1000;

struct PixDeleter {
    // pixDestroy takes the pointer's address, so it is given the address of its own copy.
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

} // namespace

TextReader::TextReader(const std::filesystem::path& dataDir, std::vector<std::string>& warnings) {
    // The engine's own messages would go to the server's error output on every picture.
    setMsgSeverity(L_SEVERITY_NONE);
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // A failed Init leaves m_api null, which makes ready() false.
    if (api->Init(dataDir.string().c_str(), "por+eng", tesseract::OEM_LSTM_ONLY) != 0) {
        warnings.push_back("no text recognition data (por, eng) in " + dataDir.string());
        return;
    }
    api->SetVariable("debug_file", "/dev/null");
    m_api = std::move(api);
}

TextReader::~TextReader() {
    if (m_api)
        m_api->End();
}

std::variant<std::string, TextReader::Refusal> TextReader::read(std::string_view imageBytes) const {
    const auto* data = reinterpret_cast<const l_uint8*>(imageBytes.data());
    l_int32 format = 0, width = 0, height = 0, bps = 0, spp = 0, colormap = 0;
    if (imageBytes.empty() ||
        pixReadHeaderMem(data, imageBytes.size(), &format, &width, &height, &bps, &spp, &colormap) != 0)
        return Refusal{400,
                       "The picture is not an image this server can read (PNG, JPEG, TIFF, BMP, GIF, WebP)"};
    // Width times height is taken in 64 bits: 50000 × 50000 would overflow a 32-bit int before the
    // comparison.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels)
        return Refusal{400, "The picture is larger than 40 megapixels"};
    const std::unique_ptr<Pix, PixDeleter> pix(pixReadMem(data, imageBytes.size()));
    if (!pix)
        return Refusal{400, "The picture is damaged and cannot be decoded"};

    const std::lock_guard lock(m_mutex);
    m_api->SetImage(pix.get());
    const std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    // Clear drops the image before the lock is released, so the next call starts clean.
    m_api->Clear();
    // When the engine returns no text, the answer is an empty string.
    return text ? trim(text.get()) : std::string();
}
