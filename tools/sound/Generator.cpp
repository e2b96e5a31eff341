/*
 * Turns catalogue entries into MP3 files. render() makes and masters the samples, build() encodes
 * them, and writeAll() runs build() for the whole catalogue on a pool of threads that share one
 * atomic counter. A failed entry is recorded and the others carry on.
 */
#include "tools/sound/Generator.h"

#include "tools/sound/codec/Mp3Encoder.h"
#include "tools/sound/effects/EffectRenderer.h"
#include "tools/sound/master/Mastering.h"
#include "tools/sound/music/Sequencer.h"
#include "tools/sound/synth/Rng.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

namespace sound {

namespace {

constexpr int kEffectKbps = 128;
constexpr int kMusicKbps = 160;

// Writing under a .part name and renaming afterwards keeps an interrupted run from leaving half a
// file under the final name. The inner block closes the stream before the rename.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

}  // namespace

Audio Generator::render(const CatalogueEntry& entry) {
    if (entry.isMusic()) {
        // The seed comes from the name alone, so it is the same in each run and on whichever
        // thread the entry lands.
        Audio audio = Sequencer::render(entry.music(), Rng::seedOf(entry.name));
        Mastering::masterMusic(audio);
        return audio;
    }
    const Recipe recipe = entry.effect(entry.variant);
    Audio audio = EffectRenderer::render(recipe, Rng::seedOf(entry.name));
    Mastering::masterEffect(audio, recipe.trimDb);
    return audio;
}

std::vector<std::uint8_t> Generator::build(const CatalogueEntry& entry) {
    return Mp3Encoder(entry.isMusic() ? kMusicKbps : kEffectKbps).encode(render(entry));
}

std::vector<std::string> Generator::writeAll(const std::filesystem::path& folder, unsigned threads) {
    std::filesystem::create_directories(folder);
    Mp3Encoder::warmUp();
    // The two long tracks first, so they do not finish last on their own.
    std::vector<const CatalogueEntry*> order;
    for (const CatalogueEntry& e : Catalogue::entries())
        order.push_back(&e);
    std::stable_partition(order.begin(), order.end(), [](const CatalogueEntry* e) { return e->isMusic(); });

    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::vector<std::string> failed;
    const auto work = [&] {
        // The atomic next++ gives each index to one worker only; order itself is just read from
        // here on.
        for (std::size_t i = next++; i < order.size(); i = next++) {
            try {
                writeFile(folder / order[i]->fileName(), build(*order[i]));
            } catch (const std::exception& error) {
                const std::lock_guard lock(failedLock);
                failed.push_back(std::string(order[i]->name) + ": " + error.what());
            }
        }
    };
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back(work);
    // Destroying the jthreads joins them, so failed can be read below without the lock.
    pool.clear();
    // Threads finish in varying order; sorting makes the report stable.
    std::sort(failed.begin(), failed.end());
    return failed;
}

}  // namespace sound
