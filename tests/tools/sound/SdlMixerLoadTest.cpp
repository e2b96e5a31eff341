// The game plays sounds through SDL2_mixer: every file must load there too, at its full length.
#include "SoundTestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The suite shares one audio device, opened before its first test and closed after its last. The
// result is kept in a flag that each test asserts before it loads anything.
class SoundSdlMixer : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // This must come before SDL_Init, which reads the variable. The final 0 keeps a driver
        // already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Mix_Init returns a mask of loaded decoders, so the MP3 bit is tested by itself.
        ready = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) &&
                Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static inline bool ready = false;
};

TEST_F(SoundSdlMixer, EffectsLoadAsChunksOfTheirLength) {
    ASSERT_TRUE(ready) << Mix_GetError();
    for (const auto* e : soundtest::effectEntries()) {
        const auto path = (soundtest::builtSounds() / e->fileName()).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << e->name << ": " << Mix_GetError();
        // Mix_LoadWAV converts to the device format, so even a mono effect takes 4 bytes a frame:
        // 176400 bytes are 1 s.
        const double seconds = chunk->alen / 4.0 / 44100.0;  // 16-bit stereo frames
        EXPECT_NEAR(seconds, soundtest::decodeBuilt(*e).audio.seconds(), 0.03) << e->name;
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SoundSdlMixer, MusicOpensForStreaming) {
    ASSERT_TRUE(ready) << Mix_GetError();
    for (const auto* e : soundtest::musicEntries()) {
        const auto path = (soundtest::builtSounds() / e->fileName()).string();
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << e->name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        EXPECT_NEAR(Mix_MusicDuration(music), soundtest::decodeBuilt(*e).audio.seconds(), 0.1) << e->name;
        Mix_FreeMusic(music);
    }
}

}  // namespace
