// The left edge of the file selector's scroll thumb. It computes in the deliverable's real type,
// so it is built with the view once per real type and the file selector stays plain.
#pragma once

#include <cstdint>

namespace view {

// For a listing of entryCount names shown at page (24 names a page): 184 on the first page, the
// track's far end 350 once the page reaches the first entry of the last page.
std::int16_t ScrollThumbX(std::uint8_t entryCount, std::uint8_t page);

}  // namespace view
