import type { ChartNode } from '../protocol';
import { niceScale } from './chartScale';

const WIDTH = 560;
const HEIGHT = 300;
const PAD = { left: 56, right: 16, top: 28, bottom: 44 };
const COLOURS = ['#1f6fd1', '#d9480f', '#2b8a3e', '#862e9c', '#e67700'];

export function ChartWidget({ node }: { node: ChartNode }) {
  const xs = niceScale(node.x.values);
  const ys = niceScale(node.series.flatMap((series) => series.values));
  const plotW = WIDTH - PAD.left - PAD.right;
  const plotH = HEIGHT - PAD.top - PAD.bottom;
  const px = (x: number) => PAD.left + ((x - xs.min) / (xs.max - xs.min)) * plotW;
  const py = (y: number) => PAD.top + plotH - ((y - ys.min) / (ys.max - ys.min)) * plotH;
  return (
    <figure class="chart">
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} role="img" aria-label={node.title ?? ''}>
        {node.title && <text class="chart-title" x={WIDTH / 2} y={16} text-anchor="middle">{node.title}</text>}
        {ys.ticks.map((tick) => (
          <g key={`y${tick}`}>
            <line class="chart-grid" x1={PAD.left} x2={WIDTH - PAD.right} y1={py(tick)} y2={py(tick)} />
            <text class="chart-tick" x={PAD.left - 6} y={py(tick) + 4} text-anchor="end">{tick}</text>
          </g>
        ))}
        {xs.ticks.map((tick) => (
          <g key={`x${tick}`}>
            <line class="chart-grid" x1={px(tick)} x2={px(tick)} y1={PAD.top} y2={PAD.top + plotH} />
            <text class="chart-tick" x={px(tick)} y={PAD.top + plotH + 16} text-anchor="middle">{tick}</text>
          </g>
        ))}
        <rect class="chart-frame" x={PAD.left} y={PAD.top} width={plotW} height={plotH} />
        <text class="chart-axis" x={PAD.left + plotW / 2} y={HEIGHT - 6} text-anchor="middle">{node.x.label}</text>
        {node.series.map((series, index) => (
          <polyline
            key={index}
            class="chart-line"
            stroke={COLOURS[index % COLOURS.length]}
            points={series.values
              .map((y, i) => [node.x.values[i], y])
              .filter(([x, y]) => Number.isFinite(x) && Number.isFinite(y))
              .map(([x, y]) => `${px(x)},${py(y)}`)
              .join(' ')}
          />
        ))}
      </svg>
      {node.series.length > 0 && (
        <figcaption class="chart-legend">
          {node.series.map((series, index) => (
            <span key={index}>
              <i style={{ background: COLOURS[index % COLOURS.length] }} />
              {series.label}
            </span>
          ))}
        </figcaption>
      )}
    </figure>
  );
}
