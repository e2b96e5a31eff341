/*
 * Runs animations from a list of slots in the order added, with an index from object to slot for
 * lookup. Removal empties a slot instead of closing the gap, so callbacks may add or remove
 * objects while an advance walks the list; compact closes the gaps when no walk is under way. An
 * object's juggler count, slot and index entry change together, in add and detachAt.
 */
#include "runtime/anim/Juggler.h"

#include "runtime/core/Log.h"

#include <cmath>
#include <utility>

namespace rt {

Juggler& Juggler::shared() {
    // Never destroyed: objects released late during exit may still call into it.
    static Juggler* const instance = std::make_unique<Juggler>().release();
    return *instance;
}

Juggler::~Juggler() {
    clear();
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object) {
        log().error("Juggler: add(nullptr) ignored");
        return;
    }
    if (_index.contains(object.get())) return;
    if (object->isComplete()) {
        log().warn("Juggler: an animation that has already completed was not added");
        return;
    }
    ++object->_jugglers;
    _index.emplace(object.get(), _objects.size());
    _objects.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    auto found = _index.find(object);
    if (found == _index.end()) return;
    // Released only after the bookkeeping, so destructors that call back in find a consistent clock.
    auto released = detachAt(found->second);
}

bool Juggler::contains(const Animatable* object) const {
    return _index.contains(object);
}

void Juggler::removeTweens(const Disposable* target) {
    if (!target) return;
    // Keeps the detached tweens alive until the loop is done, since a destructor that calls back
    // in could change the list being walked.
    std::vector<std::shared_ptr<Animatable>> released;
    for (std::size_t slot = 0; slot < _objects.size(); ++slot) {
        const auto& object = _objects[slot];
        if (object && dynamic_cast<const Tween*>(object.get()) && object->hasTarget(target)) {
            released.push_back(detachAt(slot));
        }
    }
}

bool Juggler::containsTweens(const Disposable* target) const {
    if (!target) return false;
    for (const auto& object : _objects) {
        if (object && dynamic_cast<const Tween*>(object.get()) && object->hasTarget(target)) return true;
    }
    return false;
}

std::shared_ptr<Tween> Juggler::tween(TargetRef target, double duration, Transition transition) {
    auto tween = std::make_shared<Tween>(std::move(target), duration, transition);
    add(tween);
    return tween;
}

std::shared_ptr<DelayedCall> Juggler::delayCall(double delay, std::function<void()> call) {
    return delayCall(TargetRef{}, delay, std::move(call));
}

std::shared_ptr<DelayedCall> Juggler::delayCall(TargetRef target, double delay, std::function<void()> call) {
    auto delayed = std::make_shared<DelayedCall>(std::move(call), delay, std::move(target));
    add(delayed);
    return delayed;
}

void Juggler::advanceTime(double seconds) {
    if (_advancing) {
        log().error("Juggler: advanceTime called from inside an advance; ignored");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        log().error("Juggler: advanceTime({}) ignored; time must be finite and zero or more", seconds);
        return;
    }
    _advancing = true;
    // Cleared on every way out, so a throwing callback cannot leave the clock stuck.
    struct AdvancingFlag {
        bool& flag;
        ~AdvancingFlag() { flag = false; }
    } advancing{_advancing};
    // Must come before the count is taken, as it moves objects to other slots.
    compact();
    // Objects added during this advance sit beyond `count` and wait for the next one.
    const std::size_t count = _objects.size();
    for (std::size_t slot = 0; slot < count && slot < _objects.size(); ++slot) {
        // A local owner: the object lives through its own advance even if a callback removes it.
        auto object = _objects[slot];
        if (!object) continue;
        if (object->isTargetGone()) {
            detachAt(slot);
            continue;
        }
        object->advanceTime(seconds);
        // The callback may have removed the object, and even added it again in a later slot. This
        // slot is then empty, and neither the removal nor the follow-up happens here.
        if (object->isComplete() && _objects[slot] == object) {
            detachAt(slot);
            // Joins the end of the list, so it is first advanced on the next tick; time left over
            // from this one is not passed on.
            if (auto next = object->followUp()) add(std::move(next));
        }
    }
}

void Juggler::clear() {
    std::vector<std::shared_ptr<Animatable>> released;
    for (std::size_t slot = 0; slot < _objects.size(); ++slot) {
        if (_objects[slot]) released.push_back(detachAt(slot));
    }
    // During an advance the emptied slots must stay, because the loop there still goes by slot
    // number.
    if (!_advancing) compact();
}

// Empties the slot and hands ownership to the caller, who thereby decides when the object may be
// destroyed. A slot that is already empty gives null and changes nothing else.
std::shared_ptr<Animatable> Juggler::detachAt(std::size_t slot) {
    auto object = std::exchange(_objects[slot], nullptr);
    if (object) {
        --object->_jugglers;
        _index.erase(object.get());
    }
    return object;
}

void Juggler::compact() {
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < _objects.size(); ++slot) {
        if (!_objects[slot]) continue;
        // Slots holding A, nothing, B become A, B: B moves from slot 2 to 1 and its index entry
        // follows, or a later remove would look in the wrong slot.
        if (kept != slot) {
            _objects[kept] = std::move(_objects[slot]);
            _index[_objects[kept].get()] = kept;
        }
        ++kept;
    }
    _objects.resize(kept);
}

}  // namespace rt
