/*
 * Builds a chain of Apertium stages inside the process from the shell pipeline written in a mode
 * file, and runs text through it in memory. load splits the file on '|'. makeStage turns each
 * command into a Stage by matching the program name and its flags to a library processor, and load
 * stops at the first command it cannot build. run holds the pipeline mutex and ends the input with
 * a newline and a NUL. It then hands each stage's whole output to the next through runStage, which
 * reads from a memory FILE and collects output in a memstream. translate escapes plain text, runs
 * every stage and unescapes the result.
 */
#include "translate/apertium_pipeline.h"

#include <apertium-lex-tools/lrx_processor.h>
#include <apertium/hmm.h>
#include <apertium/interchunk.h>
#include <apertium/postchunk.h>
#include <apertium/pretransfer.h>
#include <apertium/transfer.h>
#include <lttoolbox/fst_processor.h>
#include <lttoolbox/input_file.h>
#include <lttoolbox/lt_locale.h>
#include <unicode/ustdio.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// One stage of a mode: reads an Apertium stream and writes the next one.
class ApertiumPipeline::Stage {
public:
    virtual ~Stage() = default;
    // Consumes the stream in `in` and writes the stage's output to `out`; runStage flushes and
    // closes `out` afterwards.
    virtual void run(InputFile& in, UFILE* out) = 0;
};

namespace {

// A null FILE* is let through without a call to fclose.
struct FileCloser {
    void operator()(FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Returns a null FilePtr when the file cannot be opened; every caller checks for it.
FilePtr openBinary(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

class FstStage : public ApertiumPipeline::Stage {
public:
    enum class Kind { Analysis, Generation, Bilingual, Postgeneration };

    // The compiled data is read from `data` in the constructor only, so the caller may close the
    // file right after. `dictionaryCase` comes from the -w flag.
    FstStage(Kind kind, FILE* data, bool dictionaryCase)
        : m_kind(kind) {
        m_fst.load(data);
        m_fst.setDictionaryCaseMode(dictionaryCase);
        m_fst.setNullFlush(true);
        // The init call chosen here must match the processing call in run; m_kind keeps the two
        // switches in step.
        switch (kind) {
        case Kind::Analysis:
            m_fst.initAnalysis();
            break;
        case Kind::Generation:
            m_fst.initGeneration();
            break;
        case Kind::Bilingual:
            m_fst.initBiltrans();
            break;
        case Kind::Postgeneration:
            m_fst.initPostgeneration();
            break;
        }
    }
    void run(InputFile& in, UFILE* out) override {
        switch (m_kind) {
        case Kind::Analysis:
            m_fst.analysis(in, out);
            break;
        case Kind::Generation:
            m_fst.generation(in, out, gm_clean);
            break;
        case Kind::Bilingual:
            m_fst.bilingual(in, out);
            break;
        case Kind::Postgeneration:
            m_fst.postgeneration(in, out);
            break;
        }
    }

private:
    Kind m_kind;
    FSTProcessor m_fst;
};

// The part-of-speech tagger reads its input by file name only; an anonymous memory file gives
// it one without touching the disk.
class TaggerStage : public ApertiumPipeline::Stage {
public:
    explicit TaggerStage(FILE* data) {
        m_hmm.deserialise(data);
        m_hmm.setNullFlush(true);
    }
    // Reads the whole input as code points, re-encodes it as UTF-8, writes it to an anonymous
    // memory file and gives the tagger that file's /proc/self/fd path. If memfd_create fails or
    // the write comes up short, nothing is written to `out`, so runStage returns an empty stream,
    // not a failure.
    void run(InputFile& in, UFILE* out) override {
        std::string text;
        for (UChar32 c = in.get(); c != U_EOF; c = in.get())
            appendUtf8(text, c);
        const int fd = memfd_create("tovira-tagger", MFD_CLOEXEC);
        if (fd < 0)
            return;
        if (::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
            const std::string path = "/proc/self/fd/" + std::to_string(fd);
            // The cast selects the tagger overload that takes a file name.
            static_cast<Apertium::FILE_Tagger&>(m_hmm).tagger(path.c_str(), out);
        }
        ::close(fd);
    }

private:
    // U8_APPEND writes one to four bytes, for example two bytes for U+00E7. A value it cannot
    // encode, such as a lone surrogate, sets `error` and is left out of the text.
    static void appendUtf8(std::string& out, UChar32 c) {
        char buffer[4];
        int32_t length = 0;
        UBool error = false;
        U8_APPEND(buffer, length, 4, c, error);
        if (!error)
            out.append(buffer, static_cast<size_t>(length));
    }

    HMM m_hmm;
};

class PretransferStage : public ApertiumPipeline::Stage {
public:
    void run(InputFile& in, UFILE* out) override { processStream(in, out, true, false, false); }
};

class LexicalSelectionStage : public ApertiumPipeline::Stage {
public:
    explicit LexicalSelectionStage(FILE* data) {
        m_lrx.load(data);
        m_lrx.init();
        m_lrx.setNullFlush(true);
    }
    void run(InputFile& in, UFILE* out) override { m_lrx.process(in, out); }

private:
    LRXProcessor m_lrx;
};

class TransferStage : public ApertiumPipeline::Stage {
public:
    // -b takes precedence over -n. With -b, transfer runs in pre-bilingual mode without bilingual
    // lookup. With only -n, bilingual lookup is switched off. With neither, the defaults stand.
    // `bilingual` is empty when the command named only two files.
    TransferStage(const std::string& rules, const std::string& data, const std::string& bilingual,
                  bool preBilingual, bool noBilingual) {
        m_transfer.read(rules, data, bilingual);
        m_transfer.setNullFlush(true);
        if (preBilingual) {
            m_transfer.setPreBilingual(true);
            m_transfer.setUseBilingual(false);
        } else if (noBilingual) {
            m_transfer.setUseBilingual(false);
        }
    }
    void run(InputFile& in, UFILE* out) override { m_transfer.transfer(in, out); }

private:
    Transfer m_transfer;
};

class InterchunkStage : public ApertiumPipeline::Stage {
public:
    InterchunkStage(const std::string& rules, const std::string& data) {
        m_interchunk.read(rules.c_str(), data.c_str());
        m_interchunk.setNullFlush(true);
    }
    void run(InputFile& in, UFILE* out) override { m_interchunk.interchunk(in, out); }

private:
    Interchunk m_interchunk;
};

class PostchunkStage : public ApertiumPipeline::Stage {
public:
    PostchunkStage(const std::string& rules, const std::string& data) {
        m_postchunk.read(rules.c_str(), data.c_str());
        m_postchunk.setNullFlush(true);
    }
    void run(InputFile& in, UFILE* out) override { m_postchunk.postchunk(in, out); }

private:
    Postchunk m_postchunk;
};

// The words of one command of a mode file: single quotes group, `$1` and `$2` stay as words.
std::vector<std::string> splitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (const char c : command) {
        // A quote toggles quoting and is not kept in the word, but it does start a word. For
        // example, `lt-proc -w 'a b.bin'` splits into "lt-proc", "-w" and "a b.bin".
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::unique_ptr<ApertiumPipeline::Stage> makeStage(const std::vector<std::string>& words, bool first,
                                                   std::string& error) {
    // `words` must not be empty; load and the private overload never pass an empty list.
    const std::string& program = words.front();
    std::vector<std::string> flags, files;
    for (size_t i = 1; i < words.size(); ++i)
        (words[i].starts_with('-') || words[i].starts_with('$') ? flags : files).push_back(words[i]);
    const auto has = [&flags](const char* flag) {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    };
    // Opens the last file word and sets `error` when there is none or it cannot be read. The
    // FilePtr stays alive to the end of the branch, so the stage constructor reads it before it is
    // closed.
    const auto data = [&files, &error]() -> FilePtr {
        FilePtr file = files.empty() ? nullptr : openBinary(files.back());
        if (!file)
            error = "cannot read " + (files.empty() ? std::string("a stage's data") : files.back());
        return file;
    };

    if (program == "lt-proc") {
        using Kind = FstStage::Kind;
        // Kind is chosen in this order: -p gives postgeneration; otherwise the pipeline's first
        // stage gives analysis; otherwise -b without $1 gives bilingual. Everything else is
        // generation.
        Kind kind = Kind::Generation;
        if (has("-p"))
            kind = Kind::Postgeneration;
        else if (first)
            kind = Kind::Analysis;
        else if (has("-b") && !has("$1"))
            kind = Kind::Bilingual;
        const FilePtr file = data();
        return file ? std::make_unique<FstStage>(kind, file.get(), has("-w")) : nullptr;
    }
    if (program == "apertium-tagger") {
        const FilePtr file = data();
        return file ? std::make_unique<TaggerStage>(file.get()) : nullptr;
    }
    if (program == "apertium-pretransfer")
        return std::make_unique<PretransferStage>();
    if (program == "lrx-proc") {
        const FilePtr file = data();
        return file ? std::make_unique<LexicalSelectionStage>(file.get()) : nullptr;
    }
    // files[0] and files[1] are passed as rules and data, and an optional third file is the
    // bilingual dictionary.
    if (program == "apertium-transfer" && files.size() >= 2)
        return std::make_unique<TransferStage>(files[0], files[1], files.size() > 2 ? files[2] : "",
                                               has("-b"), has("-n"));
    if (program == "apertium-interchunk" && files.size() == 2)
        return std::make_unique<InterchunkStage>(files[0], files[1]);
    if (program == "apertium-postchunk" && files.size() == 2)
        return std::make_unique<PostchunkStage>(files[0], files[1]);
    // Reached for any other program, and also for transfer, interchunk or postchunk commands with
    // the wrong number of files.
    error = "the stage " + program + " has no library form here";
    return nullptr;
}

// Runs one stage over a whole text held in memory.
std::optional<std::string> runStage(ApertiumPipeline::Stage& stage, const std::string& input) {
    // fmemopen refuses an empty buffer; an empty stream stays empty.
    if (input.empty())
        return std::string();
    // fmemopen takes a non-const pointer, but the stream is opened read-only, so `input` is not
    // written.
    FilePtr inFile(fmemopen(const_cast<char*>(input.data()), input.size(), "r"));
    char* buffer = nullptr;
    size_t length = 0;
    // open_memstream allocates `buffer` itself and updates `buffer` and `length` on flush and
    // close; the buffer must be freed after the stream is closed.
    FILE* outFile = open_memstream(&buffer, &length);
    if (!inFile || !outFile) {
        if (outFile)
            std::fclose(outFile);
        std::free(buffer);
        return std::nullopt;
    }
    // The UFILE wraps outFile. u_fclose on a UFILE from u_finit leaves the FILE open, so outFile
    // is still closed separately below.
    UFILE* out = u_finit(outFile, nullptr, "UTF-8");
    std::optional<std::string> result;
    if (out) {
        InputFile in;
        // release hands the input FILE to `in`, so inFile no longer closes it.
        in.wrap(inFile.release());
        try {
            stage.run(in, out);
            u_fflush(out);
            u_fclose(out);
            // This flush makes the memstream publish `buffer` and `length` before they are copied.
            std::fflush(outFile);
            result = std::string(buffer, length);
        } catch (const std::exception&) {
            u_fclose(out);
        }
    }
    std::fclose(outFile);
    std::free(buffer);
    return result;
}

} // namespace

ApertiumPipeline::~ApertiumPipeline() = default;

// Returns null with `error` set when the file cannot be opened, when any command cannot become a
// stage, or when no stage results.
std::unique_ptr<ApertiumPipeline> ApertiumPipeline::load(const std::filesystem::path& modeFile,
                                                         std::string& error) {
    std::ifstream file(modeFile);
    if (!file) {
        error = "no mode file " + modeFile.string();
        return nullptr;
    }
    // The locale is set before any stage is built from the file.
    LtLocale::tryToSetLocale();
    std::stringstream text;
    text << file.rdbuf();
    std::unique_ptr<ApertiumPipeline> pipeline(new ApertiumPipeline());
    std::string command;
    while (std::getline(text, command, '|')) {
        const auto words = splitCommand(command);
        if (words.empty())
            continue;
        // Only the first non-empty command is built as the first stage, which makes an lt-proc
        // there an analyser.
        auto stage = makeStage(words, pipeline->m_stages.empty(), error);
        if (!stage)
            return nullptr;
        pipeline->m_stages.push_back(std::move(stage));
    }
    if (pipeline->m_stages.empty()) {
        error = "an empty mode file " + modeFile.string();
        return nullptr;
    }
    return pipeline;
}

std::unique_ptr<ApertiumPipeline> ApertiumPipeline::load(const std::vector<std::string>& command,
                                                         std::string& error) {
    // Builds a one-stage pipeline whose only stage counts as the first.
    std::unique_ptr<ApertiumPipeline> pipeline(new ApertiumPipeline());
    auto stage = makeStage(command, true, error);
    if (!stage)
        return nullptr;
    pipeline->m_stages.push_back(std::move(stage));
    return pipeline;
}

std::unique_ptr<ApertiumPipeline> ApertiumPipeline::analyser(const std::filesystem::path& dictionary,
                                                             std::string& error) {
    LtLocale::tryToSetLocale();
    // As the first stage with -w, this becomes an FstStage doing analysis with dictionary case.
    return load(std::vector<std::string>{"lt-proc", "-w", dictionary.string()}, error);
}

// A stageCount beyond the number of stages is clamped, and 0 returns the input with a newline
// added. For example, "hola" enters the stages as "hola\n\0".
std::optional<std::string> ApertiumPipeline::run(std::string_view stream, size_t stageCount) const {
    const std::lock_guard lock(m_mutex);
    // Every stage runs in null-flush mode: a NUL ends a unit of work and resets the stage, so
    // nothing of one request is carried into the next.
    std::string current(stream);
    current += '\n';
    current += '\0';
    for (size_t i = 0; i < std::min(stageCount, m_stages.size()); ++i) {
        auto next = runStage(*m_stages[i], current);
        if (!next)
            return std::nullopt;
        current = std::move(*next);
    }
    // Removes every NUL, both the one added above and any the stages pass through; the newline
    // stays.
    std::erase(current, '\0');
    return current;
}

std::optional<std::string> ApertiumPipeline::translate(std::string_view text) const {
    auto out = run(escapeForApertium(text), m_stages.size());
    if (!out)
        return std::nullopt;
    return unescapeFromApertium(*out);
}

// Each listed character gets a backslash in front, so "a<b" becomes "a\<b". The reserve is only a
// size hint.
std::string escapeForApertium(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (std::string_view("^$@/<>[]{}\\*#+~").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// A backslash is dropped and the character after it is kept as it is, so "a\<b" becomes "a<b" and
// "\\\\" becomes "\\". A backslash at the very end is kept.
std::string unescapeFromApertium(std::string_view stream) {
    std::string out;
    out.reserve(stream.size());
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] == '\\' && i + 1 < stream.size())
            ++i;
        out += stream[i];
    }
    return out;
}
