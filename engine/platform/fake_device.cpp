/*
 * Records each address, then answers with the result set beforehand.
 */
#include "engine/platform/fake_device.h"

namespace engine {

bool FakeDevice::OpenUrl(const std::string& url) {
    opened_urls.push_back(url);
    return open_url_result;
}

}  // namespace engine
