// Reading the parser's matches back into `CliCommand`.
#include <optional>
#include <utility>

#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// The first failure of a read-back. Once one is recorded the readers go on
// with empty values, and the result is the failure.
struct ReadBackState {
  std::optional<std::string> error;

  void fail(std::string message) {
    if (!error) error = std::move(message);
  }
  void missing_argument(const std::string& id) { fail("the following required argument was not provided: " + id); }
  void missing_subcommand() { fail("a subcommand is required but one was not provided"); }
  void unrecognized_subcommand(const std::string& name) { fail("the subcommand '" + name + "' wasn't recognized"); }
};

class Level {
 public:
  Level(LevelMatches& m, ReadBackState& state) : m_(m), state_(state) {}

  const std::string& name() const {
    static const std::string none;
    return m_.def != nullptr ? m_.def->name : none;
  }
  void unrecognized() { state_.unrecognized_subcommand(name()); }

  // A required value: a text, a switch or a count.
  template <class T>
  void read(const std::string& id, T& out) {
    auto v = take<T>(id);
    if (v.empty()) state_.missing_argument(id);
    out = v.empty() ? T{} : std::move(v.front());
  }
  template <class T>
  void read(const std::string& id, std::optional<T>& out) {
    out = first(take<T>(id));
  }
  // The parser reads whole numbers as 64-bit; the records hold coordinates.
  void read(const std::string& id, std::optional<std::int32_t>& out) {
    auto v = first(take<std::int64_t>(id));
    out = v ? std::optional(static_cast<std::int32_t>(*v)) : std::nullopt;
  }
  void read(const std::string& id, std::vector<std::string>& out) { out = take<std::string>(id); }

 private:
  template <class T>
  static std::optional<T> first(std::vector<T> v) {
    if (v.empty()) return std::nullopt;
    return std::move(v.front());
  }

  // Takes every value of one id out of the matches; values of another type
  // than the record expects count as absent.
  template <class T>
  std::vector<T> take(const std::string& id) {
    std::vector<T> out;
    auto it = m_.args.find(id);
    if (it == m_.args.end()) return out;
    for (auto& v : it->second.values)
      if (auto* p = std::get_if<T>(&v)) out.push_back(std::move(*p));
    m_.args.erase(it);
    return out;
  }

  LevelMatches& m_;
  ReadBackState& state_;
};

class Reader {
 public:
  explicit Reader(ArgMatches& m) : m_(m) {}

  // The level of the sub-command chosen under level `depth`; an empty level
  // when none was chosen.
  Level sub(std::size_t depth) {
    if (depth + 1 >= m_.levels.size()) {
      state_.missing_subcommand();
      return Level(none_, state_);
    }
    return Level(m_.levels[depth + 1], state_);
  }

  std::optional<std::string> take_error() { return std::move(state_.error); }

 private:
  ArgMatches& m_;
  ReadBackState state_;
  LevelMatches none_;
};

template <CommandGroup G>
G read_group(Reader& r, std::size_t depth);

// The fields of a record, in declaration order, from level `l` (the level of
// the sub-command chosen under `depth`).
template <class T>
void read_fields(Reader& r, Level& l, std::size_t depth, T& out) {
  if constexpr (HasArgFields<T>) {
    const auto one = [&]<class M>(const auto& field, M& value) {
      if constexpr (CommandGroup<M>)
        value = read_group<M>(r, depth + 1);
      else if constexpr (HasArgFields<M>)
        read_fields(r, l, depth, value);
      else
        l.read(std::string(field.id), value);
    };
    std::apply([&](const auto&... field) { (one(field, out.*field.member), ...); }, T::arg_fields());
  }
}

// The subcommand chosen under level `depth`, by its word; the group's first
// one (and a failure) when the word names none.
template <CommandGroup G>
G read_group(Reader& r, std::size_t depth) {
  using V = decltype(G::cmd);
  Level l = r.sub(depth);
  G out;
  const bool known = [&]<std::size_t... I>(std::index_sequence<I...>) {
    const auto try_one = [&]<class A>(A alternative) {
      if (l.name() != A::word) return false;
      read_fields(r, l, depth, alternative);
      out.cmd = std::move(alternative);
      return true;
    };
    return (try_one(std::variant_alternative_t<I, V>{}) || ...);
  }
  (std::make_index_sequence<std::variant_size_v<V>>{});
  if (!known) l.unrecognized();
  return out;
}

}  // namespace

Result<CliCommand, ReadBackError> command_from_arg_matches(ArgMatches& matches) {
  Reader r(matches);
  CliCommand command = read_group<CliCommand>(r, 0);
  if (auto error = r.take_error()) return fail(ReadBackError{std::move(*error)});
  return command;
}

}  // namespace rared::cli
