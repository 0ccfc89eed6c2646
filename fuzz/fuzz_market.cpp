// The market-statistics service: its answer (first byte even) or the one-day cache in
// res/EVE-Central/AllItems.xml (first byte odd), for every item of the sample catalogue,
// with the price kind taken from the first byte.
#include "FuzzFolder.h"
#include "FuzzWeb.h"
#include "core/Vexilon.h"
#include "maintenance/PriceImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static FuzzFolder folder;
    static FuzzClock clock(QDateTime(QDate(2026, 12, 16), QTime(12, 0), QTimeZone::utc()));
    static FuzzHttp http;
    static Vexilon* core = [] {
        folder.copySample("res/NewItems.dat");
        Platform p = folder.platform();
        p.clock = &clock;
        p.http = &http;
        return new Vexilon(p, folder.path());
    }();
    static Platform platform = [] {
        Platform p = folder.platform();
        p.clock = &clock;
        p.http = &http;
        return p;
    }();
    static CatalogueItemList items = [] {
        CatalogueItemList all;
        for (std::int32_t slot = 0; slot < core->ItemSlotCount(); ++slot)
            if (CatalogueItem* item = core->ItemAtSlot(slot)) all.push_back(item);
        return all;
    }();
    const QByteArray input(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    const QString cache =
        folder.path() + QStringLiteral("/") + DataFiles::PriceCache.RelativePath();
    QDir().mkpath(QFileInfo(cache).path());
    QFile::remove(cache);
    if (data[0] & 1) {
        QFile out(cache);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(input);
        out.close();
        http.answer = QByteArrayLiteral("<evec_api><marketstat/></evec_api>");
    } else {
        http.answer = input;
    }
    // The fuzz HTTP answers within start, so the whole run ends within Start.
    PriceImport import(platform, folder.path());
    import.Start(items, (data[0] >> 1) % kPriceKindCount, {{ 10000002, true }});
    return 0;
}
