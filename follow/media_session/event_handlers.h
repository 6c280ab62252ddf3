#pragma once
// The delegates the source gives the media session: each one only posts an
// event to the source's queue, from whichever thread the session calls it
// on. They are agile (callable from any apartment) and hold the queue, not
// the source, so a call after the source is gone posts nothing.
#include <windows.h>
#include <objidl.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace follow::media_session {

template <typename Interface, typename... Args>
class PostingHandler final : public Interface {
 public:
  using Call = std::function<void(Args...)>;

  // `call` runs on the session's threads: it may only post to a queue.
  static Microsoft::WRL::ComPtr<Interface> Make(const GUID& iid, Call call) {
    Microsoft::WRL::ComPtr<Interface> handler;
    handler.Attach(std::make_unique<PostingHandler>(iid, std::move(call)).release());
    return handler;
  }

  PostingHandler(const GUID& iid, Call call) : iid_(iid), call_(std::move(call)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, iid_) || IsEqualGUID(riid, __uuidof(IUnknown)) ||
        IsEqualGUID(riid, __uuidof(IAgileObject))) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;  // a COM object ends its own life
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    call_(args...);
    return S_OK;
  }

 private:
  GUID iid_;
  Call call_;
  std::atomic<ULONG> references_{1};
};

}  // namespace follow::media_session
