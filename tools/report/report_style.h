// The report's style sheet, for the screen and for printing to paper or PDF.
#pragma once

#include <string_view>

namespace tqs::cli {

// Print rules: A4 pages, the summary with its map alone on the first; a section heading stays
// with what follows it, a table row or a picture is never cut across pages, a long table repeats
// its header on every page, and the severity swatches and the grey-blue rows of the parts not
// examined keep their colours (browsers drop backgrounds when printing unless told otherwise);
// cells pack closer and a part number may break, so that the widest table, the parts with their
// failing modes and figures, fits the width of the page.
inline constexpr std::string_view kReportCss = R"css(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 14px; color: #111111;
       background: #ffffff; margin: 24px; line-height: 1.35; }
h1 { font-size: 22px; margin: 0 0 4px 0; }
h2 { font-size: 17px; margin: 28px 0 8px 0; border-bottom: 1px solid #999999; padding-bottom: 2px; }
p { margin: 4px 0; }
.dir { font-family: "DejaVu Sans Mono", monospace; }
.note { color: #444444; font-size: 13px; }
figure { margin: 8px 0; }
figure svg { max-width: 100%; height: auto; display: block; }
table { border-collapse: collapse; margin: 6px 0; }
th, td { border: 1px solid #bbbbbb; padding: 3px 8px; text-align: left; vertical-align: top; }
th { background: #e6e6e6; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
td.refdes, td.path { font-family: "DejaVu Sans Mono", monospace; white-space: pre-wrap;
                     word-break: break-all; }
ul.modes, ul.messages { margin: 0; padding-left: 18px; }
ul.modes li, ul.figures li span { white-space: nowrap; }
ul.figures { margin: 0; padding-left: 18px; }
div.shapes { display: flex; flex-wrap: wrap; gap: 10px 16px; }
figure.shape { margin: 0; break-inside: avoid; page-break-inside: avoid; }
figure.shape figcaption { font-size: 12px; max-width: 220px; }
figure.shape svg, figure.shape rect { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
ul.figures li.deciding { font-weight: bold; }
span.swatch { display: inline-block; width: 11px; height: 11px; border: 1px solid #333333;
              margin-right: 5px; vertical-align: -1px; }
span.swatch, th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
tr.state-failed td.state { font-weight: bold; }
tr.state-not-examined td { background: #e4e9ef; color: #555555; font-style: italic; }
tr.state-not-examined td { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
table.summary th { text-align: left; white-space: nowrap; }
table.summary td.counts { font-weight: bold; }
td.missing { color: #9b0000; }
p.stale, p.incomplete { color: #9b0000; font-weight: bold; }
td.time { white-space: nowrap; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; font-size: 11px; }
  h2, h3 { break-after: avoid; page-break-after: avoid; }
  figure, tr, li { break-inside: avoid; page-break-inside: avoid; }
  thead { display: table-header-group; }
  section.summary { break-after: page; page-break-after: always; }
  section.summary h2 { margin-top: 12px; }
  section.summary figure svg { max-height: 150mm; width: auto; }
  th, td { padding: 2px 4px; }
  ul.modes, ul.figures { padding-left: 12px; }
  table.parts td:nth-child(3) { overflow-wrap: anywhere; }
}
)css";

}  // namespace tqs::cli
