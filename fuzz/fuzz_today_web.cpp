// Today's web answers, the first byte choosing what the rest is: a page of a region's
// orders (0), an aggregates answer (1), the market prices (2), the industry systems (3), or
// an access token of the sign-on checked against a fixed key set (4) and a key set asked
// for a key (5). Each must be refused or read, never crash.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

#include "maintenance/HubPrices.h"
#include "maintenance/SsoToken.h"
#include "online/OnlineImpl.h"

namespace {
// A 2048-bit RSA key of the fuzzer's own; no input is signed by it.
const char kKeySet[] =
    R"({"keys":[{"alg":"RS256","kty":"RSA","kid":"JWT-Signature-Key","use":"sig","n":"z13lpZqW57GIvxItfHpXH1Z5Y8jCiGWT3vLuMjKdGS0QlSLqbSkFgbwmJymqBroyKYtHxB8uPWiHvt39U0tgqto7MIC8_R-JQnS0vJ5SkEDOOpcPlRHGt4_k0DdN5GbP3D5SyvUyklvADyMuhOaMWPa-MySYsEbpjcvbdQKC9Wgusxh2RD2Tr7LW2T-ZlL74vrc1CTET3ZtvRTUouW22TPP8W_f_Sgr45bM500Ruj_tsmAlRYkT8c1_NyOFO5ftfsWjjcYe5QrKfgfxR8sXBb7vCOsH2R5CU6l8A0_X9QrXU5ulAEQQoKHSEJL39QM0TM_bpZsNKuOcR3qeMUTi2AQ","e":"AQAB"}]})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ProvideOnlineFunctions(&OnlineImplementation());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    QString error;
    switch (data[0] % 6) {
        case 0: {
            std::vector<MarketOrder> orders;
            if (!ReadOrders(input, 34, QStringLiteral("Tritanium"), &orders))
                for (HubPriceKind kind : {HubPriceKind::Sell, HubPriceKind::Buy,
                                          HubPriceKind::Sell5, HubPriceKind::Buy5})
                    HubPrice(orders, 60003760, kind);
            break;
        }
        case 1: {
            std::vector<std::optional<double>> prices;
            ReadAggregates(input, {34, 35, 36}, HubPriceKind::Sell5, &prices, &error);
            break;
        }
        case 2: {
            std::vector<std::pair<std::int32_t, double>> prices;
            ReadAdjustedPrices(input, &prices, &error);
            break;
        }
        case 3: {
            std::vector<SystemCostIndices> systems;
            ReadCostIndices(input, &systems, &error);
            break;
        }
        case 4: {
            TokenExpectations expected;
            expected.ClientID = QStringLiteral("fuzz");
            expected.SsoBase = QUrl(QStringLiteral("https://login.eveonline.com"));
            expected.Now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
            TokenKeyId(input);
            VerifyAccessToken(input, QByteArray(kKeySet), expected, &error);
            break;
        }
        default:
            KeySetHasKey(input, QStringLiteral("JWT-Signature-Key"));
            break;
    }
    return 0;
}
