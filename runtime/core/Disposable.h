#pragma once

namespace rt {

// Base of everything the animation clock or a display tree can outlive. dispose() releases what the
// object holds but never frees it: anyone still holding a shared_ptr may read it afterwards.
class Disposable {
  public:
    Disposable() = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    virtual ~Disposable() = default;

    // Idempotent, and safe to call from inside the object's own handlers.
    void dispose() {
        if (_disposed) return;
        _disposed = true;
        onDispose();
    }
    bool isDisposed() const { return _disposed; }

  protected:
    virtual void onDispose() {}

  private:
    bool _disposed = false;
};

}  // namespace rt
