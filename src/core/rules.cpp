/*
 * Converts the rule enumerations to and from their names, each function a one-line call into the
 * tables of rules.h.
 */
#include "core/rules.h"

#include "core/names.h"

namespace rared::core {

Result<Class> priority_class_from_name(std::string_view name) { return enum_from_name<Class>(name, kClassNames); }
Result<TypeCategory> type_category_from_name(std::string_view name) {
  return enum_from_name<TypeCategory>(name, kTypeCategoryNames);
}
Result<StrOp> str_op_from_name(std::string_view name) { return enum_from_name<StrOp>(name, kStrOpNames); }
// A condition's Kind is its variant index, so the positions in kCondTagNames must follow the
// variant order; "glob", at position 4, gives Cond::Kind::Glob.
Result<Cond::Kind> cond_tag_from_name(std::string_view name) {
  return enum_from_name<Cond::Kind>(name, kCondTagNames);
}

// enum_name uses the value as a position in the table, so it must be one of the declared
// enumerators.
std::string_view class_name(Class c) { return enum_name(c, kClassNames); }
std::string_view type_category_name(TypeCategory t) { return enum_name(t, kTypeCategoryNames); }
std::string_view str_op_name(StrOp op) { return enum_name(op, kStrOpNames); }
std::string_view cond_tag_name(Cond::Kind k) { return enum_name(k, kCondTagNames); }

}  // namespace rared::core
