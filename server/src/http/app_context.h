/*
 * Bundles references to the long-lived services so each handler receives one object. It owns
 * nothing, so every referent must outlive it. Handlers can only read through the const members and
 * may change the others. The reference members make the struct non-assignable.
 */
#pragma once

#include "coach/coach_service.h"
#include "content/catalogue.h"
#include "core/clock.h"
#include "language/language_data.h"
#include "reading/daily_limit.h"
#include "reading/reading_service.h"
#include "review/review_service.h"
#include "speech/card_audio.h"
#include "speech/synthesizer.h"
#include "stats/stats_service.h"
#include "storage/database.h"
#include "transcription/transcription_service.h"
#include "translate/translation_service.h"
#include "vision/text_reader.h"

// Everything the request handlers work with; owned by main, alive while the server runs.
struct AppContext {
    const Catalogue& catalogue;
    Database& db;
    const Clock& clock;
    ReviewService& review;
    StatsService& stats;
    Synthesizer& synthesizer;
    CardAudio& audio;
    const LanguageData& language;
    const TranslationService& translation;
    const ReadingService& reading;
    DailyLimit& readLimit;
    CoachService& coach;
    const TextReader& textReader;
    const TranscriptionService& transcription;
};
