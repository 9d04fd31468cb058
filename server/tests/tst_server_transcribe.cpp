// Spoken English against the real server: phrases spoken by the speech synthesiser and encoded
// as the app records (AAC in .m4a, 44.1 kHz stereo) come back as their words, silence as an empty
// text, and recordings that cannot be used get a clean refusal.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the multipart body by hand with the fixed boundary "b", so every upload here must send
// the content type "multipart/form-data; boundary=b". The language field comes first, then the
// audio as a file part, and "--b--" closes the form. An empty audio array still gives a
// well-formed form, which the "empty" refusal row needs.
QByteArray uploadForm(const QByteArray& language, const QByteArray& audio) {
    return "--b\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\n" + language +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"coach_take.m4a\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n" +
           audio + "\r\n--b--\r\n";
}

// Waits up to 60 seconds for the tool. If the tool cannot start, times out, crashes or exits
// non-zero, its stderr is logged and false is returned. The recording helpers then hand back an
// empty array, which the tests reject with their isEmpty checks.
bool runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << args << process.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace

class ServerTranscribeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        QVERIFY(m_files.isValid());
        QVERIFY(m_server.start(m_data.path()));
        // The client can only be made here, once the started server has a base URL.
        m_http = std::make_unique<HttpClient>(m_server.baseUrl());
    }

    void englishSpeech_givesItsWordsBack_data() {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("keyWords");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("order in a café")
            << "I would like a cup of coffee and a glass of water please"
            << QStringList{"would", "like", "cup", "coffee", "glass", "water", "please"} << 4;
        QTest::newRow("a question") << "where is the nearest hospital"
                                    << QStringList{"where", "nearest", "hospital"} << 2;
        // About ten seconds: a recording far over the 64 KiB of a JSON call.
        QTest::newRow("a longer reply")
            << "I would like a cup of coffee please. Where is the nearest hospital? Thank you very much. "
               "And a glass of water please. Where is the nearest hospital?"
            << QStringList{"would",    "like",  "coffee", "where", "nearest",
                           "hospital", "glass", "water",  "please"}
            << 5;
    }

    void englishSpeech_givesItsWordsBack() {
        QFETCH(QString, phrase);
        QFETCH(QStringList, keyWords);
        QFETCH(int, atLeast);
        // A failed synthesiser or encoder run gives an empty array, so the next check fails before
        // anything is uploaded.
        const QByteArray audio = spokenRecording(phrase);
        QVERIFY(!audio.isEmpty());
        // Only the third row is longer than 100 characters. So only the ten-second reply must be
        // over 65,536 bytes, which shows the upload route takes bodies that a JSON call could not.
        if (phrase.size() > 100)
            QVERIFY2(audio.size() > 64 * 1024, qPrintable(QString::number(audio.size())));
        const Reply reply =
            m_http->post("/api/transcribe", uploadForm("en", audio), {}, "multipart/form-data; boundary=b");
        QCOMPARE(reply.status, 200);
        const QString text = reply.json.value("text").toString();
        // Splitting on runs of non-word characters drops punctuation, so "please." counts as
        // "please". A row passes when at least atLeast key words are heard, in any case: 4 of the
        // 7 café words, for example, which allows a few misheard words.
        const QStringList heard = text.split(QRegularExpression("\\W+"), Qt::SkipEmptyParts);
        const auto found = std::count_if(keyWords.begin(), keyWords.end(), [&](const QString& word) {
            return heard.contains(word, Qt::CaseInsensitive);
        });
        QVERIFY2(found >= atLeast, qPrintable(text));
    }

    void silence_givesEmptyText() {
        const QByteArray audio = silentRecording(3);
        QVERIFY(!audio.isEmpty());
        const Reply reply =
            m_http->post("/api/transcribe", uploadForm("en", audio), {}, "multipart/form-data; boundary=b");
        QCOMPARE(reply.status, 200);
        // The text must be present as a string, not null or missing, before it is compared with
        // the empty string.
        QVERIFY(reply.json.value("text").isString());
        QCOMPARE(reply.json.value("text").toString(), QString());
    }

    void unusableRecordings_areRefused_data() {
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<QString>("says");
        // Data functions run before their test, so the synthesiser and encoder run here too. If
        // they fail, spoken is empty and the "cut short" row becomes empty as well.
        const QByteArray spoken = spokenRecording(QStringLiteral("good morning"));
        // The container's index is written last: the first half alone holds no playable sound.
        QTest::newRow("cut short") << spoken.left(spoken.size() / 2) << "could not be decoded";
        // The PNG file signature and then filler, so the bytes are a picture's start rather than
        // sound.
        QTest::newRow("not audio") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4000, 'x')
                                   << "could not be decoded";
        QTest::newRow("empty") << QByteArray() << "empty";
        // 125 seconds of silence is just past two minutes, so the refusal comes from length alone
        // and not from the content.
        QTest::newRow("over two minutes") << silentRecording(125) << "too long";
    }

    void unusableRecordings_areRefused() {
        QFETCH(QByteArray, audio);
        QFETCH(QString, says);
        const Reply reply =
            m_http->post("/api/transcribe", uploadForm("en", audio), {}, "multipart/form-data; boundary=b");
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.error().contains(says), qPrintable(reply.error()));
        // This runs after every row, so a refusal that took the server down fails that row itself.
        QCOMPARE(m_http->get("/").status, 200); // still serving
    }

    // A recording of one sample a second, read in blocks of 65,535 samples: each block is more
    // than two minutes of speech, turned away without holding it all in memory first.
    void aTinySampleRate_isTurnedAwayInLittleMemory() {
        constexpr quint32 kBlock = 65535;
        // The helpers copy the value's bytes as they lie in memory.
        const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
        const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        // 128 is the midpoint of unsigned 8-bit PCM, that is, silence.
        const QByteArray samples(kBlock, char(128));
        // Format 1 (PCM), one channel, a sample rate of 1 and 8 bits a sample, with byte rate and
        // block alignment both 65,535. At one sample a second, one block spans 65,535 seconds,
        // about 18 hours.
        const QByteArray format = le16(1) + le16(1) + le32(1) + le32(kBlock) + le16(kBlock) + le16(8);
        const QByteArray body = "WAVEfmt " + le32(quint32(format.size())) + format + "data" +
                                le32(quint32(samples.size())) + samples;
        const QByteArray wav = "RIFF" + le32(quint32(body.size())) + body;
        const Reply reply =
            m_http->post("/api/transcribe", uploadForm("en", wav), {}, "multipart/form-data; boundary=b");
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.error().contains("too long"), qPrintable(reply.error()));
        const qint64 peak = m_server.peakMemoryKiB();
        // The reading is in KiB, so the bound is 512 MiB. A zero or negative reading also fails,
        // so the check cannot pass without a real measurement.
        QVERIFY2(peak > 0 && peak < 512 * 1024, qPrintable(QString::number(peak)));
    }

    void cleanupTestCase() { QVERIFY(m_server.stop()); }

private:
    // `phrase` spoken by the synthesiser's US English voice, as the app's recorder would store it.
    QByteArray spokenRecording(const QString& phrase) {
        const QString wav = m_files.filePath(QStringLiteral("spoken.wav"));
        // Each call rewrites the same spoken.wav, and encoded rewrites take.m4a, so a recording
        // must be read back before the next one is made.
        if (!runTool(QStringLiteral("espeak-ng"), {"-v", "en-us", "-w", wav, phrase}))
            return {};
        return encoded({"-i", wav});
    }

    QByteArray silentRecording(int seconds) {
        // The lavfi anullsrc source makes 44.1 kHz stereo silence with no input file, and -t cuts
        // it to the given number of seconds.
        return encoded({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", QString::number(seconds)});
    }

    QByteArray encoded(const QStringList& input) {
        const QString m4a = m_files.filePath(QStringLiteral("take.m4a"));
        // -y lets ffmpeg overwrite the previous take. The output options force stereo, 44.1 kHz
        // and 64 kbit/s AAC in .m4a, the format the app records.
        if (!runTool(QStringLiteral("ffmpeg"),
                     QStringList{"-loglevel", "error", "-y"} + input +
                         QStringList{"-ac", "2", "-ar", "44100", "-c:a", "aac", "-b:a", "64k", m4a}))
            return {};
        QFile file(m4a);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // m_data is the server's data directory; m_files holds only the scratch wav and m4a files.
    QTemporaryDir m_data;
    QTemporaryDir m_files;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
};

QTEST_GUILESS_MAIN(ServerTranscribeTest)
#include "tst_server_transcribe.moc"
