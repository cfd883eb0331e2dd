#pragma once
// The configuration check in one include: what `config check` and
// `describe --schema Config|Settings|Fence` need.
//
//   load_config_file(path)            -> Config, or the reason the app would reject the file
//   lint_config(config)               -> findings (error / warning, subject, message), in order
//   build_config_check_report(path, config, findings)
//                                     -> the report document and its error count
//   root_schema_config/settings/fence -> the schema documents

#include "core/config_lint.h"    // IWYU pragma: export
#include "core/config_load.h"    // IWYU pragma: export
#include "core/config_model.h"   // IWYU pragma: export
#include "core/config_report.h"  // IWYU pragma: export
#include "core/config_schema.h"  // IWYU pragma: export
