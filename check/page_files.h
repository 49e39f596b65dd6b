// The files the report page is made of, which the build embeds in the
// program so that an installed twostars-check needs nothing beside it: the
// page's HTML, style and script from page/, and plotly.js with its licence.
#pragma once

#include <string_view>

namespace page_files {

extern const std::string_view kHtml;     // page/report.html
extern const std::string_view kStyle;    // page/report.css
extern const std::string_view kScript;   // page/report.js
extern const std::string_view kPlotly;   // plotly.js, its minified bundle for 3D
extern const std::string_view kLicence;  // plotly.js's licence

}  // namespace page_files
