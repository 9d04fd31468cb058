/*
 * Decodes an uploaded recording held in memory into mono 16-bit samples at the recogniser's rate,
 * using FFmpeg. The bytes reach the demuxer through a custom AVIO context over MemoryInput, with
 * the container list restricted and nested opens refused. Packets of the best audio stream go
 * through decodePacket, and each frame is handed to Converter, which resamples it and caps the
 * total at one sample past the limit. Each FFmpeg object is held by a unique_ptr with its matching
 * free function, so every early return releases it.
 */
#include "transcription/audio_decoder.h"

#include "transcription/speech_recogniser.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The containers a recording may come in. Others (playlists, concatenation lists, image
// sequences) could make the demuxer open further files or addresses named inside the upload.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,ogg,wav,mp3,flac,aac,amr";
constexpr int kReadBlock = 64 * 1024;

// This is the read cursor over the upload; both callbacks keep position within bytes.size().
struct MemoryInput {
    std::string_view bytes;
    size_t position = 0;
};

int readInput(void* opaque, uint8_t* buffer, int size) {
    auto* input = static_cast<MemoryInput*>(opaque);
    // At most size bytes are copied from the cursor: with 100 bytes left and size 64, 64 are
    // copied and 36 remain for the next call.
    const size_t left = input->bytes.size() - input->position;
    if (left == 0)
        return AVERROR_EOF;
    const size_t count = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

int64_t seekInput(void* opaque, int64_t offset, int whence) {
    auto* input = static_cast<MemoryInput*>(opaque);
    const auto size = static_cast<int64_t>(input->bytes.size());
    int64_t target = 0;
    // AVSEEK_FORCE is masked off because any seek in memory is cheap; AVSEEK_SIZE only asks for
    // the total length and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = static_cast<int64_t>(input->position) + offset;
        break;
    case SEEK_END:
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Targets outside 0..size are refused and leave position unchanged, but seeking exactly to the
    // end is allowed: SEEK_END with offset 0 on 500 bytes gives 500.
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    input->position = static_cast<size_t>(target);
    return target;
}

// No file or address named inside a recording is ever opened.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    // Installed as io_open, so every attempt to open another resource fails with EPERM.
    return AVERROR(EPERM);
}

struct IoDeleter {
    void operator()(AVIOContext* io) const {
        // avio_context_free does not release the buffer, so it is freed first, read from the
        // context because FFmpeg may have replaced the one passed in.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct FormatDeleter {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// One shared refusal covers every failure other than an empty, soundless or overlong recording.
const AudioRefusal kNotAudio{"The recording could not be decoded: send it as audio, for example AAC in .m4a"};

// Converts the decoder's frames to the recogniser's form as they come.
class Converter {
public:
    Converter(const AVCodecContext& codec, size_t maxSamples)
        : m_maxSamples(maxSamples) {
        AVChannelLayout in{};
        // An unspecified or invalid layout is replaced by the default layout for its channel
        // count, with at least one channel.
        if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&codec.ch_layout))
            av_channel_layout_default(&in, std::max(codec.ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&in, &codec.ch_layout);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* resampler = nullptr;
        // The output is fixed to mono S16 at the recogniser's rate; if allocation or swr_init
        // fails, the resampler stays null and ready() reports false.
        if (swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, SpeechRecogniser::kSampleRate, &in,
                                codec.sample_fmt, codec.sample_rate, 0, nullptr) == 0)
            m_resampler.reset(resampler);
        av_channel_layout_uninit(&in);
        if (m_resampler && swr_init(m_resampler.get()) < 0)
            m_resampler.reset();
    }

    [[nodiscard]] bool ready() const { return m_resampler != nullptr; }
    // The test is strictly greater: exactly maxSamples still fits, and the one extra slot that add
    // allows marks a recording as too long.
    [[nodiscard]] bool full() const { return m_samples.size() > m_maxSamples; }

    // `frame` null drains what the resampler still holds.
    bool add(const AVFrame* frame) {
        const int inCount = frame ? frame->nb_samples : 0;
        const int wanted = swr_get_out_samples(m_resampler.get(), inCount);
        if (wanted < 0)
            return false;
        // Never more room than one sample past the limit: a frame of a recording with a tiny
        // sample rate would otherwise ask for gigabytes. The resampler keeps what is left over.
        const size_t start = m_samples.size();
        // With a limit of 1000, 995 samples held and 256 wanted, room is 6, which fills the vector
        // to 1001 so full() turns true.
        const int room =
            static_cast<int>(std::min<size_t>(static_cast<size_t>(wanted), m_maxSamples + 1 - start));
        m_samples.resize(start + static_cast<size_t>(room));
        auto* out = reinterpret_cast<uint8_t*>(m_samples.data() + start);
        const int made =
            swr_convert(m_resampler.get(), &out, room,
                        frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inCount);
        if (made < 0)
            return false;
        // The vector is trimmed back to what swr_convert produced, which may be fewer than room.
        m_samples.resize(start + static_cast<size_t>(made));
        return true;
    }

    [[nodiscard]] std::vector<int16_t> take() { return std::move(m_samples); }

private:
    size_t m_maxSamples;
    std::unique_ptr<SwrContext, ResamplerDeleter> m_resampler;
    std::vector<int16_t> m_samples;
};

// Sends one packet (null: the end) to the decoder and converts every frame it gives back.
bool decodePacket(AVCodecContext& codec, const AVPacket* packet, AVFrame& frame, Converter& converter) {
    // AVERROR_EOF means the end was already sent, and it is not treated as a failure here.
    if (const int sent = avcodec_send_packet(&codec, packet); sent < 0 && sent != AVERROR_EOF)
        return sent == AVERROR_INVALIDDATA; // a damaged packet is skipped, as players do
    // Frames are pulled until the decoder wants more input, is drained, or the converter is full;
    // any frames still in the decoder then are dropped.
    while (!converter.full()) {
        const int received = avcodec_receive_frame(&codec, &frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        const bool converted = converter.add(&frame);
        av_frame_unref(&frame);
        if (!converted)
            return false;
    }
    return true;
}

} // namespace

std::variant<DecodedAudio, AudioRefusal> decodeSpeechAudio(std::string_view bytes,
                                                           std::chrono::seconds maxLength) {
    if (bytes.empty())
        return AudioRefusal{"The recording is empty"};
    // A damaged upload is answered to its sender; the library's own messages would only fill the log.
    static std::once_flag quiet;
    // This runs once per process because the log level is global to the library.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    MemoryInput input{bytes};
    auto* block = static_cast<unsigned char*>(av_malloc(kReadBlock));
    if (!block)
        throw std::bad_alloc();
    // The context is read-only (write flag 0, no write callback) and reads through readInput and
    // seekInput; once created, it holds block, which IoDeleter frees.
    AVIOContext* rawIo = avio_alloc_context(block, kReadBlock, 0, &input, readInput, nullptr, seekInput);
    if (!rawIo) {
        av_free(block);
        throw std::bad_alloc();
    }
    const std::unique_ptr<AVIOContext, IoDeleter> io(rawIo);

    AVFormatContext* rawFormat = avformat_alloc_context();
    if (!rawFormat)
        throw std::bad_alloc();
    // The custom I/O flag tells avformat_close_input not to close pb, which io owns.
    rawFormat->pb = io.get();
    rawFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    rawFormat->io_open = refuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    const int opened = avformat_open_input(&rawFormat, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return kNotAudio; // avformat_open_input frees the context on failure
    const std::unique_ptr<AVFormatContext, FormatDeleter> format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return kNotAudio;

    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        return AudioRefusal{"The recording holds no sound the server can decode"};
    const std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(decoder));
    // A non-positive sample rate is refused because the resampler would have no input rate.
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0 || codec->sample_rate <= 0)
        return kNotAudio;

    // The limit is counted in output samples, so 30 seconds gives 30 × kSampleRate.
    const size_t maxSamples = static_cast<size_t>(maxLength.count()) * SpeechRecogniser::kSampleRate;
    Converter converter(*codec, maxSamples);
    if (!converter.ready())
        return kNotAudio;
    const std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame)
        throw std::bad_alloc();
    // Reading stops early once the converter is full, and packets of other streams are skipped
    // without decoding.
    while (!converter.full() && av_read_frame(format.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == stream;
        const bool decoded = !ours || decodePacket(*codec, packet.get(), *frame, converter);
        av_packet_unref(packet.get());
        if (!decoded)
            return kNotAudio;
    }
    // At the end, a null packet flushes the decoder and add(nullptr) drains the resampler's
    // buffered tail.
    if (!converter.full() && (!decodePacket(*codec, nullptr, *frame, converter) || !converter.add(nullptr)))
        return kNotAudio;
    // Being full means the recording passed maxLength, since room allows one sample more than the
    // limit.
    if (converter.full())
        return AudioRefusal{"The recording is too long: at most " + std::to_string(maxLength.count()) +
                            " seconds"};
    DecodedAudio audio{converter.take()};
    // A stream that decodes to no samples at all counts as not audio.
    if (audio.samples.empty())
        return kNotAudio;
    return audio;
}
