#pragma once
// A visitor made of lambdas, for switching on the command variants.

namespace rared::cli {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace rared::cli
